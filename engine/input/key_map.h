#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace engine {

// What a player may put on a key of their choice. Menu confirm (Enter, Space, a click) and
// menu navigation stay where they are, and Escape always goes back, so a map can never lock
// anyone out of the menus.
enum class KeyAction { kJump, kLeft, kRight, kBack };
inline constexpr int kKeyActionCount = 4;
inline constexpr std::array<KeyAction, kKeyActionCount> kKeyActions{
    KeyAction::kJump, KeyAction::kLeft, KeyAction::kRight, KeyAction::kBack};

// "jump", "left", "right", "back": the names the dump and the log use.
std::string_view KeyActionName(KeyAction action);

// One key per action, by SDL scancode; 0 is no key. A key belongs to one action at most, and
// every action of a map made by Defaults and Bind has one.
class KeyMap {
  public:
    static constexpr int kNoKey = 0;

    // Space, Left, Right, Escape.
    static KeyMap Defaults();

    int key(KeyAction action) const { return keys_[Index(action)]; }
    std::optional<KeyAction> ActionOf(int scancode) const;
    // Puts `scancode` on `action`. When another action held that key, the two swap: the
    // other action takes the key `action` had (or, where that cannot be its key, the first
    // free one of its default and a few spare keys), and is returned so the caller can say
    // so. A key that may not go on `action` (see Bindable) changes nothing.
    std::optional<KeyAction> Bind(KeyAction action, int scancode);
    void Clear(KeyAction action) { keys_[Index(action)] = kNoKey; }
    // Gives every action without a key one: its default, else a spare key, whichever is
    // free first (a map kept by an older game may have actions without one).
    void Complete();

    // Keys that belong to something else for good: Enter and keypad Enter confirm menus,
    // the device's Back key goes back, F11 switches fullscreen.
    static bool Bindable(int scancode);
    // Bindable, and fit for this action: Escape always goes back (a capture takes it as
    // "cancel"), so it is the back action's key or no one's.
    static bool Bindable(KeyAction action, int scancode);
    // SDL's name for the key ("Space", "J"), or "-" for none.
    static std::string_view KeyName(int scancode);

    bool operator==(const KeyMap&) const = default;

  private:
    static size_t Index(KeyAction action) { return static_cast<size_t>(action); }
    int KeyFor(KeyAction action, int given) const;

    std::array<int, kKeyActionCount> keys_{};
};

}  // namespace engine
