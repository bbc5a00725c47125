#include "game/scene/scenes.h"

#include "engine/core/scene.h"
#include "game/scene/demo_scene.h"
#include "game/scene/game_scene.h"

namespace game {

void RegisterScenes(engine::Scene& scene) {
    scene.Register(kGameSceneIndex, BuildGameScene);
    scene.Register(kDemoSceneIndex, BuildDemoScene);
}

}  // namespace game
