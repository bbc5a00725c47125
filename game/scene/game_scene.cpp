#include "game/scene/game_scene.h"

#include "game/scene/scene_parts.h"

namespace game {

void BuildGameScene(engine::Scene& scene) {
    SceneParts parts;
    BuildWorld(scene, parts);
    BuildScreens(scene, parts);
}

}  // namespace game
