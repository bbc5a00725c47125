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
    map.keys_ = {SDL_SCANCODE_SPACE, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_ESCAPE};
    return map;
}

std::optional<KeyAction> KeyMap::ActionOf(int scancode) const {
    if (scancode == kNoKey) return std::nullopt;
    for (KeyAction action : kKeyActions)
        if (key(action) == scancode) return action;
    return std::nullopt;
}

std::optional<KeyAction> KeyMap::Bind(KeyAction action, int scancode) {
    if (!Bindable(scancode)) return std::nullopt;
    std::optional<KeyAction> loser = ActionOf(scancode);
    if (loser == action) return std::nullopt;
    if (loser) Clear(*loser);
    keys_[Index(action)] = scancode;
    return loser;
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

std::string_view KeyMap::KeyName(int scancode) {
    if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES) return "-";
    const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
    return *name ? std::string_view(name) : std::string_view("-");
}

}  // namespace engine
