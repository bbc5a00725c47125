#pragma once

#include "engine/core/scene.h"
#include "engine/core/scene_system.h"

namespace game {

// Comfort settings that presentation honours: the camera shake and the flashes, and the
// contrast of platforms and the HUD. None of it touches a rule of the game.
struct Comfort {
    bool reducedMotion = false;
    bool highContrast = false;
};

// The scene's comfort settings: one set for the scene's life (it survives reloads, like every
// system, and a second scene has its own). The options screen changes it and the
// preferences keep it.
class ComfortSettings : public engine::SceneSystem {
  public:
    explicit ComfortSettings(engine::Scene& /*scene*/) {}
    Comfort current;
};

// What presentation reads; the plain settings in a scene set up without the game's systems.
inline Comfort ComfortOf(const engine::Scene& scene) {
    const auto* settings = scene.FindSystem<ComfortSettings>();
    return settings ? settings->current : Comfort{};
}

}  // namespace game
