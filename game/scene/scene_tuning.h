#pragma once

// Every tuning number of the game lives in one of the tuning headers beside this one, each
// once, and each says where it comes from: "rule" for the game's own numbers, which the
// climb, the tests and the players' habits rely on; "scene" for a value chosen for this
// scene's drawings and layout, free to retune.
#include <array>
#include <string_view>

namespace game::tuning {

// The numbers that shape the climb. With gravity 9.81 x 3 a jump of 12 rises 2.33 units
// in 0.41 s (2.45 in the continuous formula; the 0.02 s steps lose a little); a platform
// 1.7 higher is met again 0.63 s after take-off, time enough to
// cross 3.8 units at the desktop's sideways speed of 6 (and 7.6 at a phone's 12), while
// the widest step the generator can make between two platforms' centres is 3.3 units.
inline constexpr float kGravityScale = 3;     // rule: the body starts so; the rescue sets it back
inline constexpr float kPlayerMass = 1;       // scene
inline constexpr float kJumpSpeed = 12;       // rule: also the jump a revival gives back
inline constexpr float kPlayerWidth = 0.36f;  // scene, the drawing's width
inline constexpr float kPlayerHeight = 1.0f;  // scene, the drawing's height
inline constexpr float kPlatformSeparation = 1.7f;  // scene, by the jump above
inline constexpr int kLookAhead = 12;               // scene: the column stands this far ahead
inline constexpr float kPlatformWidth = 1.2f;       // scene, the drawing's width
inline constexpr float kPlatformHeight = 0.28f;     // scene, the drawing's height
// Rule: the column's span; platforms and shooting stars are placed across it, a little
// more to the left than to the right.
inline constexpr float kColumnLeft = -1.8f;
inline constexpr float kColumnRight = 1.5f;
// The generator's trigger, which meets the star-field sensors as it climbs.
inline constexpr float kGeneratorSensorSize = 0.5f;
// A star-field sensor is taller than the steps the generator takes between two physics
// steps at any frame rate up to 144 (three platforms), so no step can pass it by.
inline constexpr float kStarFieldSensorHeight = 6;
inline constexpr float kStarFieldSensorWidth = 6;
// How far each star-field block reaches over the one below it.
inline constexpr float kStarFieldOverlap = 0.5f;

// Where things stand when the scene loads.
// Rule: the backdrop layers are placed for this height (the parallax reference).
inline constexpr float kCameraStartY = 2.8f;
inline constexpr float kCameraDepth = -10;  // rule: the camera looks along depth from here
// The character waits on the wide ledge under the tree; the two starting platforms above
// it are still invisible then and fade in when the run begins.
inline constexpr float kLedgeTopY = -1.13f;
inline constexpr float kPlayerStartX = -0.3f;
inline constexpr float kPlayerStartY = kLedgeTopY + kPlayerHeight / 2;
inline constexpr float kFirstPlatformY = 0;
inline constexpr float kSecondPlatformY = kFirstPlatformY + kPlatformSeparation;
inline constexpr float kShadowStartY = -9;         // scene
inline constexpr float kShadowStartSpeed = 0.25f;  // scene: a slow creep under the menus

// Rule: a full world light and a freshly refilled carried light, at load and after a star.
inline constexpr float kWorldLight = 1;
inline constexpr float kCarriedLight = 2.5f;
inline constexpr float kCarriedLightRange = 1.6f;  // scene

// Rule: the price of the revival in stars; with less the death screen's pay button is off.
inline constexpr int kRevivalPrice = 10;
// Rule: the force of the hollow rescue, by the Shadow's catch and by a revival.
inline constexpr int kRescueForce = 50;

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
