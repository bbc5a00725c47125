#pragma once

#include <array>
#include <string_view>

// The menus' numbers: the start sequence, the pause, the end of a run and the options
// screen. "rule" and "scene" as in scene_tuning.h.
namespace game::tuning {

// The first jump gives the Shadow this speed (rule).
inline constexpr float kFirstShadowSpeed = 3;
// While the camera comes down at the run's start the Shadow sinks towards this height
// (rule).
inline constexpr float kShadowRestY = -10;
// The starting platforms fade in by this alpha a frame, up to this alpha, past 1 (rule).
inline constexpr float kPlatformFadeStep = 0.01f;
inline constexpr float kPlatformFullAlpha = 3;
// The pause panel turns the music down to at most this; the final death screen fades it
// out by this a frame (rule).
inline constexpr float kPausedMusicVolume = 0.2f;
inline constexpr float kMusicFadeStep = 0.06f;
// A death screen answers no input for this long after it comes into sight, so that taps
// still meant for the climb do not press through it (rule).
inline constexpr float kDeathScreenQuietSeconds = 0.5f;

// While the camera comes down to the character, the pressed Play button waits this far above
// the middle of the screen, clear of the character, which ends in the middle (scene).
inline constexpr float kPlayDuringDescentY = -400;

// The options screen: a section slide eases by this share of the remaining way per second
// of frame time and lasts one second of game time, so it stops about 0.5 % short of its goal.
inline constexpr float kOptionsSlideRate = 5;
inline constexpr float kOptionsSlideSeconds = 1;
// The strip's titles: the chosen one opaque, the others faint.
inline constexpr float kFadedTitleAlpha = 0.2f;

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
