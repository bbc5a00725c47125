#pragma once

// The numbers of the comfort options: the controller's rumble, the high-contrast look and
// the controls panel. All "scene" in the sense of scene_tuning.h: none of them touches the
// climb.
#include "engine/core/math.h"
#include "engine/input/rumble.h"

namespace game::tuning {

// Rumble: the thunder jump is the strongest jolt of the game (a launch of 30), the journey
// launch a long swell under a bigger impulse that takes a while to build, death a short low
// thud. Lengths chosen against the effects they go with: the thunder burst lasts about a
// third of a second at full brightness, the journey trail about half, and the death thud
// ends before the death screen has finished fading in.
inline constexpr engine::RumblePulse kThunderRumble{"thunder jump", 0.8f, 1.0f, 320};
inline constexpr engine::RumblePulse kJourneyRumble{"journey launch", 1.0f, 0.5f, 520};
inline constexpr engine::RumblePulse kDeathRumble{"death", 0.6f, 0.2f, 240};

// High contrast: a bright rim round each platform's standing slab, drawn over the rock, and
// a near-opaque plate behind the run's score and stars. The rim's gold is the game's own
// highlight colour at full strength, so it reads against every cape's sky; the plate is the
// options panel's navy, dark enough that white text on it passes 7:1.
inline constexpr engine::Color kContrastRim{1, 0.93f, 0.6f, 1};
inline constexpr engine::Color kContrastPlate{0.03f, 0.03f, 0.1f, 0.88f};
// How far a plate reaches past the text it backs, in reference pixels: a little over a
// glyph's stroke at the score's size, so the digits never touch the plate's edge, and small
// enough that a five-digit score's plate stays clear of the star count's beside it.
inline constexpr engine::Vec2 kContrastPlatePadding{16, 6};

}  // namespace game::tuning
