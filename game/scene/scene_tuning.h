#pragma once

#include <array>
#include <string_view>

namespace game::tuning {

// The numbers that shape the climb. With gravity 9.81 x 3 a jump of 12 rises 2.33 units
// in 0.41 s (2.45 in the continuous formula; the 0.02 s steps lose a little); a platform
// 1.7 higher is met again 0.63 s after take-off, time enough to
// cross 3.8 units at the desktop's sideways speed of 6 (and 7.6 at a phone's 12), while
// the widest step the generator can make between two platforms' centres is 3.3 units.
inline constexpr float kGravityScale = 3;
inline constexpr float kPlayerMass = 1;
inline constexpr float kJumpSpeed = 12;
inline constexpr float kPlayerWidth = 0.36f;
inline constexpr float kPlayerHeight = 1.0f;
inline constexpr float kPlatformSeparation = 1.7f;
inline constexpr int kLookAhead = 12;
inline constexpr float kPlatformWidth = 1.2f;
inline constexpr float kPlatformHeight = 0.28f;
// The generator's trigger, which meets the star-field sensors as it climbs.
inline constexpr float kGeneratorSensorSize = 0.5f;
// A star-field sensor is taller than the steps the generator takes between two physics
// steps at any frame rate up to 144 (three platforms), so no step can pass it by.
inline constexpr float kStarFieldSensorHeight = 6;
inline constexpr float kStarFieldSensorWidth = 6;
// How far each star-field block reaches over the one below it.
inline constexpr float kStarFieldOverlap = 0.5f;

// Where things stand when the scene loads.
inline constexpr float kCameraStartY = 2.8f;  // the backdrop layers are placed for this
// The character waits on the wide ledge under the tree; the two starting platforms above
// it are still invisible then and fade in when the run begins.
inline constexpr float kLedgeTopY = -1.13f;
inline constexpr float kPlayerStartX = -0.3f;
inline constexpr float kPlayerStartY = kLedgeTopY + kPlayerHeight / 2;
inline constexpr float kFirstPlatformY = 0;
inline constexpr float kSecondPlatformY = kFirstPlatformY + kPlatformSeparation;
inline constexpr float kShadowStartY = -9;
inline constexpr float kShadowStartSpeed = 0.25f;  // a slow creep under the menus

// Lights at load: a full world light and a freshly refilled carried light.
inline constexpr float kWorldLight = 1;
inline constexpr float kCarriedLight = 2.5f;
inline constexpr float kCarriedLightRange = 1.6f;

// The price of the revival in stars.
inline constexpr int kRevivalPrice = 10;

// --- options screen and tutorials ------------------------------------------------
// A section slide eases by this share of the remaining way per second of frame time and
// lasts one second of game time, so it stops about 0.5 % short of its goal.
inline constexpr float kOptionsSlideRate = 5;
inline constexpr float kOptionsSlideSeconds = 1;
// The strip's titles: the chosen one opaque, the others faint.
inline constexpr float kFadedTitleAlpha = 0.2f;
// A tutorial panel is read before its continue control appears: the three before the
// first run longer, the death-screen and thunder-orb panels shorter.
inline constexpr float kFirstTutorialsWait = 3;
inline constexpr float kLaterTutorialsWait = 2;

// The studio's pages that the credits open. The addresses are fixed here and never made
// from what a control passes.
struct StudioPage {
    std::string_view key;
    std::string_view address;
};
inline constexpr std::array<StudioPage, 3> kStudioPages{{
    {"Instagram", "https://www.instagram.com/lumivalegame"},
    {"Facebook", "https://www.facebook.com/lumivalegame"},
    {"Patreon", "https://www.patreon.com/lumivale"},
}};

}  // namespace game::tuning
