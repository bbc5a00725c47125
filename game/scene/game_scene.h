#pragma once

namespace engine {
class Scene;
}

namespace game {

// The one game scene: the world, the character, the menus.
void BuildGameScene(engine::Scene& scene);

}  // namespace game
