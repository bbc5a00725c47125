/*
 * Builds one scene with its engine and game systems from the command-line options, then lets a
 * driver advance, draw, dump and close it. The systems live in the scene and are looked up by type
 * on every call, so little state is kept here beyond the options, the dump sections and the
 * window. Input and presses are handed to the systems, and a frame is one scene tick. Drawing is a
 * separate step that leaves the game state to the tick and does nothing on a backend without
 * pixels.
 */
#include "app/game_app.h"

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "app/dump_replay.h"
#include "app/dump_sections.h"
#include "app/ui_dump.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_library.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/clock.h"
#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_render_backend.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/replay/replay_desk.h"
#include "game/scene/scenes.h"
#include "game/services/away_games.h"
#include "game/services/games_service.h"
#include "game/services/local_ads.h"

namespace app {

// The order matters: systems are added before they are looked up, and seed, device, clock, screen
// size and any recording are in place before the scene loads at the end.
GameApp::GameApp(const Options& options, std::optional<game::RunRecording> replay)
    : options_(options) {
    game::AddSystems(scene_);
    // For a replay the caller has already copied the recording's seed into the options, so this
    // same line serves both cases.
    scene_.random().Seed(options.seed);
    auto& desk = scene_.System<game::ReplayDesk>();
    desk.Configure({options.seed, options.record});
    engine::Platform::Config platform;
    platform.dataDirOverride = options.dataDir;
    platform.languageOverride = options.lang;
    platform.device = options.device;
    platform.recordWebPagesOnly = options.headless;
    scene_.System<engine::Platform>().Configure(platform);
    game::LocalAds::Settings ads;
    // An ads name that matches no mode falls back to kLocal.
    ads.mode = game::AdProviderModeNamed(options.ads).value_or(game::AdProviderMode::kLocal);
    scene_.System<game::LocalAds>().Configure(ads);
    const auto games = game::GamesProviderModeNamed(options.games);
    // An unknown name, or kLocal itself, leaves the service with the provider it already has.
    if (games && *games != game::GamesProviderMode::kLocal)
        scene_.System<game::GamesService>().SetProvider(
            std::make_unique<game::AwayGamesProvider>(*games));
    // A clock given in the options wins, headless or not; kHeadlessClock only fills in for a
    // headless run without one.
    const std::string clock =
        options.clock.empty() && options.headless ? kHeadlessClock : options.clock;
    if (auto at = engine::ParseLocalDateTime(clock)) scene_.System<engine::Clock>().Set(*at);
    if (std::filesystem::path sounds = engine::DefaultSoundFolder(); !sounds.empty())
        scene_.System<engine::AudioSystem>().clips().LoadFolder(sounds);
    auto& ui = scene_.System<engine::UiSystem>();
    // The controls and the world share the render system's sprite cache.
    ui.SetSpriteCache(&scene_.System<engine::RenderSystem>().spriteCache());
    SetScreen(options.screenWidth, options.screenHeight);
    sections_.push_back(DumpUi);
    sections_.push_back(DumpObjectSections);
    sections_.push_back([](engine::Scene& scene, nlohmann::json& out) {
        // The one preference the game keeps between loads; null while it is not set.
        engine::PreferenceStore& prefs = scene.System<engine::Platform>().preferences();
        out["preferences"]["PlayAgain"] =
            prefs.HasKey("PlayAgain") ? nlohmann::json(prefs.GetInt("PlayAgain")) : nullptr;
    });
    sections_.push_back(DumpReplay);
    game::RegisterScenes(scene_);
    if (replay) desk.Watch(std::move(*replay));
    // Any scene name other than "demo" loads the game scene.
    scene_.Load(options.scene == "demo" ? game::kDemoSceneIndex : game::kGameSceneIndex);
}

// The body runs before the scene member is destroyed, so its systems can still be looked up here.
GameApp::~GameApp() {
    // The last run's replays, kept once whatever the game saved on its way out is written.
    scene_.System<game::ReplayDesk>().KeepFinishedRuns();
    // Textures belong to the backend; give them back while it still exists.
    scene_.System<engine::UiSystem>().ReleaseTextures(
        scene_.System<engine::RenderSystem>().backend());
}

// Both systems must agree on the size, so change it through here, not in one of them.
void GameApp::SetScreen(int width, int height) {
    scene_.System<engine::RenderSystem>().SetScreenSize(width, height);
    scene_.System<engine::UiSystem>().SetScreenSize(width, height);
}

// The new backend is created first: if that fails, the current backend, screen size and window
// stay as they were.
bool GameApp::AttachWindow(SDL_Window* window, bool software, std::string& error) {
    auto backend = engine::SdlRenderBackend::Create(window, software, &error);
    if (!backend) return false;
    auto& render = scene_.System<engine::RenderSystem>();
    // This is still the old backend, which must take its textures back before SetBackend replaces
    // it below.
    scene_.System<engine::UiSystem>().ReleaseTextures(render.backend());
    SetScreen(backend->width(), backend->height());
    render.SetBackend(std::move(backend));
    window_ = window;
#ifndef __EMSCRIPTEN__
    // A browser starts sound only after the player's first touch or key (StartSound then).
    if (!options_.headless) StartSound();
#endif
    return true;
}

void GameApp::StartSound() {
    scene_.System<engine::AudioSystem>().SetBackend(std::make_unique<engine::SdlMixerBackend>());
}

void GameApp::HandleEvent(const SDL_Event& event, int windowWidth, int windowHeight) {
    auto& render = scene_.System<engine::RenderSystem>();
    engine::HandleSdlEvent(event, scene_.System<engine::Input>(), windowWidth, windowHeight,
                           render.screen().width, render.screen().height);
}

void GameApp::Frame(float frameTime) {
    scene_.Tick(frameTime);
}

void GameApp::AppPaused(bool paused) {
    // The desk notes the call before the scene reacts to it.
    scene_.System<game::ReplayDesk>().NoteCall(paused ? game::RecordedCall::kAppPause
                                                      : game::RecordedCall::kAppResume);
    scene_.AppPaused(paused);
}

bool GameApp::Press(engine::Button& button) {
    return scene_.System<engine::UiSystem>().QueuePress(button);
}

// A true result means a frame was begun and not ended, so the caller owes the backend an EndFrame.
bool GameApp::Draw() {
    auto& render = scene_.System<engine::RenderSystem>();
    engine::RenderBackend& backend = render.backend();
    if (!backend.drawsPixels()) return false;
    // The backend may have changed size since the last frame: with a screen of 800x600 and a
    // backend of 1024x768, both systems move to 1024x768 before anything is drawn.
    if (backend.width() != render.screen().width || backend.height() != render.screen().height)
        SetScreen(backend.width(), backend.height());
    backend.BeginFrame({0, 0, 0, 1});
    render.RenderWorld();
    // Drawn after the world, so the controls lie on top of it.
    scene_.System<engine::UiSystem>().Draw(backend);
    return true;
}

void GameApp::Render() {
    if (Draw()) scene_.System<engine::RenderSystem>().backend().EndFrame();
}

bool GameApp::Screenshot(const std::string& path, std::string& error) {
    // Read before presenting: after the present a hardware renderer's screen may be gone.
    bool drawn = Draw();
    auto& render = scene_.System<engine::RenderSystem>();
    bool saved = render.Screenshot(path, &error);
    // Ends the frame even when saving failed, but only if Draw began one.
    if (drawn) render.backend().EndFrame();
    return saved;
}

nlohmann::json GameApp::Dump() {
    return DumpState(scene_, sections_);
}

// Only passes the request on; the headless loops check quitRequested between frames and stop
// there.
void GameApp::RequestQuit() {
    scene_.System<engine::Platform>().Quit();
}

bool GameApp::quitRequested() {
    return scene_.System<engine::Platform>().quitRequested();
}

}  // namespace app
