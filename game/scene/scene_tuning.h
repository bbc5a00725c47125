#pragma once

// Every tuning number of the game lives once, in the tuning header beside what it tunes
// (game/player/player_tuning.h, game/world/world_tuning.h, game/menus/menu_tuning.h, ...),
// and each says where it comes from: "rule" for the game's own numbers, which the climb,
// the tests and the players' habits rely on; "scene" for a value chosen for this scene's
// drawings and layout, free to retune. This one holds the scene's own: where things stand
// when the scene loads.
#include "game/player/player_tuning.h"
#include "game/world/world_tuning.h"

namespace game::tuning {

// The camera starts where the backdrop layers are placed for (the parallax reference).
inline constexpr float kCameraStartY = kParallaxReferenceHeight;
// The character waits on the wide ledge under the tree; the two starting platforms above
// it are still invisible then and fade in when the run begins.
inline constexpr float kLedgeTopY = -1.13f;
inline constexpr float kPlayerStartX = -0.3f;
inline constexpr float kPlayerStartY = kLedgeTopY + kPlayerHeight / 2;
inline constexpr float kCarriedLightRange = 1.6f;  // scene

}  // namespace game::tuning
