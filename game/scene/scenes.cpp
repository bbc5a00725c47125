#include "game/scene/scenes.h"

#include "engine/core/scene.h"
#include "engine/platform/clock.h"
#include "engine/standard_systems.h"
#include "game/common/comfort.h"
#include "game/persistence/save_session.h"
#include "game/replay/replay_desk.h"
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
    scene.AddSystem<ComfortSettings>();
    scene.AddSystem<SaveSession>();
    // Last, after the input's own BeginFrame has taken in what its feeders sample: it takes
    // each frame's input down (or puts a recorded frame's back) before the clock moves, and
    // sees one run end and the next one load.
    scene.AddSystem<ReplayDesk>();
}

namespace {

// Every load of the game scene is a run the desk records, or one it plays back.
void BuildRecordedGameScene(engine::Scene& scene) {
    auto& runs = scene.System<ReplayDesk>();
    runs.BeforeLoad();
    BuildGameScene(scene);
    runs.AfterBuild();
}

}  // namespace

void RegisterScenes(engine::Scene& scene) {
    scene.Register(kGameSceneIndex, BuildRecordedGameScene);
    scene.Register(kDemoSceneIndex, BuildDemoScene);
}

}  // namespace game
