#pragma once

// The run flow's numbers: the start sequence, the pause and the end of a run. See
// scene_tuning.h for what "rule" and "scene" mean.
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

}  // namespace game::tuning
