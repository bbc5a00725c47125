/*
 * Keeps one scancode per action and settles conflicts when keys are reassigned. Bind and Complete
 * both rely on KeyFor to find a replacement key, which tests each candidate with Bindable and
 * ActionOf against the map as it stands at that moment, so entries must be written before the next
 * search.
 */
#include "engine/input/key_map.h"

#include <SDL.h>

namespace engine {

std::string_view KeyActionName(KeyAction action) {
    switch (action) {
        case KeyAction::kJump:
            return "jump";
        case KeyAction::kLeft:
            return "left";
        case KeyAction::kRight:
            return "right";
        case KeyAction::kBack:
            return "back";
    }
    return "?";
}

KeyMap KeyMap::Defaults() {
    KeyMap map;
    // The order must follow KeyAction, since Index casts the action straight to an array position.
    map.keys_ = {SDL_SCANCODE_SPACE, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_ESCAPE};
    return map;
}

std::optional<KeyAction> KeyMap::ActionOf(int scancode) const {
    // Without this, a cleared action would be reported as the owner of "no key".
    if (scancode == kNoKey) return std::nullopt;
    for (KeyAction action : kKeyActions)
        if (key(action) == scancode) return action;
    return std::nullopt;
}

std::optional<KeyAction> KeyMap::Bind(KeyAction action, int scancode) {
    if (!Bindable(action, scancode)) return std::nullopt;
    std::optional<KeyAction> loser = ActionOf(scancode);
    // Going on here would find the key taken by the action itself and move it to another one.
    if (loser == action) return std::nullopt;
    const int given = key(action);
    keys_[Index(action)] = scancode;
    // The new key is already stored, so `given` is free unless it was kNoKey. From the defaults,
    // putting Space on back offers Escape to jump, which may not have it; Space, Left and Right
    // are taken, so jump gets A.
    if (loser) keys_[Index(*loser)] = KeyFor(*loser, given);
    return loser;
}

void KeyMap::Complete() {
    for (KeyAction action : kKeyActions)
        if (key(action) == kNoKey) keys_[Index(action)] = KeyFor(action, kNoKey);
}

// The key an action that lost its own takes: the one it was swapped for, else its default,
// else a spare one, whichever is free and fit for it first.
int KeyMap::KeyFor(KeyAction action, int given) const {
    const KeyMap defaults = Defaults();
    const std::array<int, 8> candidates{given,
                                        defaults.key(action),
                                        defaults.key(KeyAction::kJump),
                                        defaults.key(KeyAction::kLeft),
                                        defaults.key(KeyAction::kRight),
                                        SDL_SCANCODE_A,
                                        SDL_SCANCODE_D,
                                        SDL_SCANCODE_J};
    // At most three distinct keys are held when this runs, fewer than the six non-Escape
    // candidates.
    for (int candidate : candidates)
        if (candidate != kNoKey && Bindable(action, candidate) && !ActionOf(candidate))
            return candidate;
    return kNoKey;
}

bool KeyMap::Bindable(int scancode) {
    if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES) return false;
    switch (scancode) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_RETURN2:
        case SDL_SCANCODE_KP_ENTER:
        case SDL_SCANCODE_AC_BACK:
        case SDL_SCANCODE_F11:
            return false;
        default:
            // A scancode SDL has no name for is no key a keyboard sends.
            return *SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode)) != '\0';
    }
}

bool KeyMap::Bindable(KeyAction action, int scancode) {
    return Bindable(scancode) && (scancode != SDL_SCANCODE_ESCAPE || action == KeyAction::kBack);
}

std::string_view KeyMap::KeyName(int scancode) {
    if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES) return "-";
    const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
    return *name ? std::string_view(name) : std::string_view("-");
}

}  // namespace engine
