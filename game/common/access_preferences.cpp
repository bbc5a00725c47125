/*
 * Reads and writes the player's key bindings and comfort switches as integers in the preference
 * store. Loading the keys is all or nothing: bindings are checked one by one into a fresh map, and
 * the first fault gives up the whole map for the defaults.
 */
#include "game/common/access_preferences.h"

#include <string>

#include "engine/core/log.h"
#include "engine/platform/preference_store.h"

namespace game {

using engine::KeyAction;
using engine::KeyMap;

KeyMap LoadKeyMap(const engine::PreferenceStore& preferences) {
    const KeyMap defaults = KeyMap::Defaults();
    KeyMap map;
    std::string broken;
    for (KeyAction action : engine::kKeyActions) {
        const std::string_view name = kKeyPreferences[static_cast<size_t>(action)];
        const int key = preferences.GetInt(name, defaults.key(action));
        // Skipped before both checks, so several actions can be left without a key and not count
        // as sharing one.
        if (key == KeyMap::kNoKey) continue;
        if (!KeyMap::Bindable(action, key)) {
            broken = std::string(name) + " is " + std::to_string(key) + ", not a key one can bind";
            break;
        }
        // The map holds just the actions bound so far, so a clash shows at the later of the two. A
        // missing preference takes its default key here, so it can clash with a key stored for
        // another action.
        if (std::optional<KeyAction> other = map.ActionOf(key)) {
            broken = std::string(name) + " and " +
                     std::string(kKeyPreferences[static_cast<size_t>(*other)]) + " share a key";
            break;
        }
        map.Bind(action, key);
    }
    if (broken.empty()) {
        map.Complete();
        return map;
    }
    engine::LogWarning("preferences: the key map is broken (" + broken +
                       "); playing with the default keys");
    // By now the map may hold the bindings read before the fault; returning the defaults keeps
    // them from mixing.
    return defaults;
}

void SaveKeyMap(engine::PreferenceStore& preferences, const KeyMap& map) {
    for (KeyAction action : engine::kKeyActions)
        preferences.SetInt(kKeyPreferences[static_cast<size_t>(action)], map.key(action));
}

Comfort LoadComfort(const engine::PreferenceStore& preferences) {
    Comfort comfort;
    comfort.reducedMotion = preferences.GetInt(kReducedMotionPreference) == 1;
    comfort.highContrast = preferences.GetInt(kHighContrastPreference) == 1;
    return comfort;
}

void SaveComfort(engine::PreferenceStore& preferences, const Comfort& comfort) {
    preferences.SetInt(kReducedMotionPreference, comfort.reducedMotion ? 1 : 0);
    preferences.SetInt(kHighContrastPreference, comfort.highContrast ? 1 : 0);
}

}  // namespace game
