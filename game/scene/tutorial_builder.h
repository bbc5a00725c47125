#pragma once

namespace engine {
class Scene;
}

namespace game {

struct SceneParts;

// The tutorial panels: the three before the first run and the two of the thunder orbs as
// screens of their own, the three of the final death screen inside it. Builds after the
// text table and the final death screen.
void BuildTutorials(engine::Scene& scene, SceneParts& parts);

}  // namespace game
