#include "game/scene/scenes.h"

#include "engine/core/scene.h"
#include "engine/standard_systems.h"
#include "game/scene/demo_scene.h"
#include "game/scene/game_scene.h"
#include "game/services/games_service.h"

namespace game {

void AddSystems(engine::Scene& scene) {
    engine::AddStandardSystems(scene);
    scene.AddSystem<GamesService>();
}

void RegisterScenes(engine::Scene& scene) {
    scene.Register(kGameSceneIndex, BuildGameScene);
    scene.Register(kDemoSceneIndex, BuildDemoScene);
}

}  // namespace game
