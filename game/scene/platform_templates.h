#pragma once

#include <array>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class PlayerController;

struct PlatformTemplates {
    std::array<engine::GameObject*, 5> normal{};
    std::array<engine::GameObject*, 5> ice{};
};

struct StartingPlatforms {
    engine::GameObject* first = nullptr;
    engine::GameObject* second = nullptr;
};

// The five platform slots and their icy twins: slots 0 to 2 plain (each may hold a star),
// slot 3 breaking, slot 4 moving.
PlatformTemplates BuildPlatformTemplates(engine::Scene& scene, int cape);
// The two platforms the run starts from; they fade in when a run begins.
StartingPlatforms BuildStartingPlatforms(engine::Scene& scene, int cape);
struct PlanetTemplate {
    engine::GameObject* planet = nullptr;
    engine::GameObject* look = nullptr;  // the drawing the cape's planet sprite goes to
};
PlanetTemplate BuildPlanetTemplate(engine::Scene& scene, int cape);
engine::GameObject* BuildStarFieldTemplate(engine::Scene& scene);
// Pickups and effects the character's routines create: stars' halos, the perfect-jump
// mark, the thunder orb and its burst, the rescue glow, shooting stars, score markers.
void BuildEffectTemplates(engine::Scene& scene, PlayerController& player);

}  // namespace game
