#include "app/game_app.h"

#include "engine/platform/platform.h"
#include "game/scene/scenes.h"

namespace app {

GameApp::GameApp(const Options& options) : options_(options) {
    scene_.random().Seed(options.seed);
    engine::Platform::Config platform;
    platform.dataDirOverride = options.dataDir;
    platform.languageOverride = options.lang;
    platform.device = options.device;
    platform.recordWebPagesOnly = options.headless;
    scene_.System<engine::Platform>().Configure(platform);
    game::RegisterScenes(scene_);
    scene_.Load(options.scene == "demo" ? game::kDemoSceneIndex : game::kGameSceneIndex);
}

GameApp::~GameApp() = default;

void GameApp::Frame(float frameTime) {
    scene_.Tick(frameTime);
}

void GameApp::Render() {}

nlohmann::json GameApp::Dump() {
    return DumpState(scene_, sections_);
}

bool GameApp::quitRequested() {
    return scene_.System<engine::Platform>().quitRequested();
}

}  // namespace app
