#pragma once

namespace game {

// Comfort settings that presentation honours: the camera shake and the flashes, and the
// contrast of platforms and the HUD. One set for the app run; the options screen changes it
// and the preferences keep it. None of it touches a rule of the game.
struct Comfort {
    bool reducedMotion = false;
    bool highContrast = false;
};

inline Comfort& ComfortSettings() {
    static Comfort settings;
    return settings;
}

}  // namespace game
