#pragma once

#include "game/scene/scene_assets.h"

// How the game is drawn so that it reads at any light: the lantern's lighting, the strip the
// score sits on, the panels and the start screen. All "scene" values (scene_tuning.h): chosen
// by measuring headless screenshots, free to retune.
namespace game::tuning {

// Sky, star field and planets are far: the carried light only glows on them. Measured on a
// climb left without stars (world light -1.5, carried light 0.6975 at its floor), platform
// against sky in the pool: 1.03:1 with one light map over everything, 3.84:1 with these
// (the DarkClimb test holds it). In full light nothing changes: the art's own 1.89:1.
inline constexpr int kFarBelowOrder = layer::kMountain;
inline constexpr float kSkyGlow = 0.25f;
// Just above the carried light's floor of 0.6975: the dimmest lantern still lights what it
// reaches fully. Its pool's radius still shrinks with it, so the dark still closes in.
inline constexpr float kNearFullAtIntensity = 0.7f;
inline constexpr float kNearPlateau = 0.6f;

}  // namespace game::tuning
