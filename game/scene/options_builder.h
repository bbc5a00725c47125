#pragma once

namespace engine {
class Scene;
}

namespace game {

struct SceneParts;

// The options screen over the start screen (its button in the start screen's top-right
// corner), its message panels, and the sign-in prompt of the first start. Builds after the
// text table, whose labels it points at its own.
void BuildOptionsScreen(engine::Scene& scene, SceneParts& parts);

}  // namespace game
