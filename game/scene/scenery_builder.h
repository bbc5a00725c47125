#pragma once

namespace engine {
class Scene;
}

namespace game {

// The fixed scenery at the foot of the column: three mountain ranges, the tree and its
// leaves on a wide ledge, a few plants. The Shadow swallows it as it rises.
void BuildScenery(engine::Scene& scene, int cape);

}  // namespace game
