#pragma once

#include <array>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class VegetationGeneration;

// The parts of the fixed scenery whose look follows the equipped cape.
struct Scenery {
    std::array<engine::GameObject*, 3> mountains{};
    engine::GameObject* tree = nullptr;
    engine::GameObject* leaves = nullptr;
    engine::GameObject* ledge = nullptr;
    VegetationGeneration* plants = nullptr;  // the ledge's
};

// The fixed scenery at the foot of the column: three mountain ranges, the tree and its
// leaves on a wide ledge, a few plants. The Shadow swallows it as it rises.
Scenery BuildScenery(engine::Scene& scene, int cape);

// The opening cover over the whole screen, which fades out as the scene starts.
void BuildStartCover(engine::Scene& scene);

}  // namespace game
