#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "app/autoplayer.h"
#include "app/game_app.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/player/player_controller.h"
#include "tests/app/temp_dir.h"
#include "tests/support/press_in_frame.h"

namespace {

constexpr uint64_t kSeed = 11;

bool Shown(engine::Scene& scene, std::string_view name) {
    for (engine::Component* c : scene.components())
        if (c->gameObject().name() == name) return c->gameObject().activeInHierarchy();
    return false;
}

// Seconds the autoplayer spends on the death screen before it declines the revival (an
// idle character is caught with no stars to pay): a pause to read it, then the press.
double SecondsToDecline(int fps) {
    apptest::TempDir dir;
    app::Options options;
    options.headless = true;
    options.seed = kSeed;
    options.fps = fps;
    options.dataDir = (dir.path() / "data").string();
    app::GameApp game(options);
    engine::Scene& scene = game.scene();
    auto framesFor = [&](double seconds) { return static_cast<int>(std::lround(seconds * fps)); };
    auto runUntil = [&](auto done, double seconds) {
        for (int i = 0; i < framesFor(seconds) && !done(); ++i) game.Frame(game.frameTime());
        return done();
    };
    // Straight to the run, without a new player's tutorial panels.
    scene.FindObjectOfType<game::PlayerController>()->tutorial = false;
    game.Frame(game.frameTime());
    if (!test_support::PressInNextFrame(game, "Play")) return -1;
    auto tapToJump = [&] {
        return scene.System<engine::UiSystem>()
            .FindControl("TapToJump")
            ->gameObject()
            .activeInHierarchy();
    };
    if (!runUntil(tapToJump, 10) || !test_support::PressInNextFrame(game, "TapToJump")) return -1;
    if (!runUntil([&] { return Shown(scene, "DeathMenu"); }, 30)) return -1;

    app::Autoplayer bot(scene, kSeed, 1, game.frameTime());
    bot.Play(true);
    int frames = 0;
    for (; Shown(scene, "DeathMenu") && frames < framesFor(10); ++frames) {
        game.Frame(game.frameTime());
    }
    return static_cast<double>(frames) / fps;
}

TEST(AutoplayerPace, ReadsTheDeathScreenAsLongAtEveryFrameRate) {
    // The catch's black fade takes ten frames, not a time, so it is shorter at a higher
    // frame rate; the autoplayer's own reading of the screen is what must not change.
    constexpr double kFadeFrames = 10;
    const double at60 = SecondsToDecline(60) - kFadeFrames / 60;
    ASSERT_GT(at60, 0.3) << "the death screen never appeared, or went at once";
    for (int fps : {30, 144}) {
        // Within two frames of the slower rate.
        EXPECT_NEAR(SecondsToDecline(fps) - kFadeFrames / fps, at60, 2.0 / 30) << fps << " fps";
    }
}

}  // namespace
