#include "game/scene/scenes.h"

#include "engine/core/scene.h"
#include "engine/platform/clock.h"
#include "engine/standard_systems.h"
#include "game/scene/demo_scene.h"
#include "game/scene/game_scene.h"
#include "game/services/games_service.h"
#include "game/services/local_ads.h"

namespace game {

void AddSystems(engine::Scene& scene) {
    engine::AddStandardSystems(scene);
    scene.AddSystem<GamesService>();
    scene.AddSystem<engine::Clock>();
    scene.AddSystem<LocalAds>();
}

void RegisterScenes(engine::Scene& scene) {
    scene.Register(kGameSceneIndex, BuildGameScene);
    scene.Register(kDemoSceneIndex, BuildDemoScene);
}

}  // namespace game
