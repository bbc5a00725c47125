#pragma once

#include <array>
#include <string_view>

#include "engine/input/key_map.h"
#include "game/common/comfort.h"

namespace engine {
class PreferenceStore;
}

namespace game {

// The preference keys of the player's keys, one per action, by SDL scancode (0: none).
inline constexpr std::array<std::string_view, engine::kKeyActionCount> kKeyPreferences{
    "KeyJump", "KeyLeft", "KeyRight", "KeyBack"};
inline constexpr std::string_view kReducedMotionPreference = "ReducedMotion";
inline constexpr std::string_view kHighContrastPreference = "HighContrast";

// A key missing from the store keeps its default (the store has already said why, if it
// dropped one). A value that is no key, or two actions on one key, is a broken map: the
// defaults are used and one line on the log says so.
engine::KeyMap LoadKeyMap(const engine::PreferenceStore& preferences);
void SaveKeyMap(engine::PreferenceStore& preferences, const engine::KeyMap& map);

// 1 is on, anything else off.
Comfort LoadComfort(const engine::PreferenceStore& preferences);
void SaveComfort(engine::PreferenceStore& preferences, const Comfort& comfort);

}  // namespace game
