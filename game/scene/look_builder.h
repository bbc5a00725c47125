#pragma once

namespace engine {
class Scene;
}  // namespace engine

namespace game {

struct SceneParts;

// The finishing touches once every screen is built: the world's lighting, the start
// screen's buttons as one group and the panels that lie over others.
void FinishLook(engine::Scene& scene, SceneParts& parts);

}  // namespace game
