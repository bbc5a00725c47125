#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/autoplayer.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

// A short run of the autoplayer: it climbs past 100 m and dies in under 2500 frames.
constexpr uint64_t kShortRunSeed = 13;
// A run revived by an advertisement climbs on after its first death.
constexpr int kBotFrameLimit = 60000;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the screens showed the moment the Shadow ended the run.
struct DeathSnapshot {
    bool seen = false;
    int64_t frame = 0;
    int points = 0;
    std::string deathPoints;
    bool shadowDead = false;
    float shadowY = 0;
    float playerY = 0;
};

DeathSnapshot Snapshot(Game& game) {
    DeathSnapshot s;
    s.seen = true;
    s.frame = game.frame();
    s.points = game.player().points;
    s.deathPoints = game.player().deathPointsText->text;
    s.shadowDead = game.shadow().dead;
    s.shadowY = game.shadow().transform().position().y;
    s.playerY = game.player().transform().position().y;
    return s;
}

using ScenarioRun = ScenarioTest;

TEST_F(ScenarioRun, ACharacterLeftStandingIsCaughtByTheShadow) {
    Game& game = Launch(1);
    ASSERT_NO_FATAL_FAILURE(game.StartRun());
    const int64_t firstJump = game.frame();
    ASSERT_NO_FATAL_FAILURE(game.IdleUntilDeath());
    DeathSnapshot death = Snapshot(game);

    EXPECT_TRUE(game.Shown("DeathMenu"));
    EXPECT_FALSE(game.Shown("FinalDeathMenu"));
    EXPECT_FALSE(game.Shown("PlayMenu"));
    EXPECT_TRUE(death.shadowDead);
    EXPECT_LT(death.shadowY, death.playerY);
    // The first jump alone lifts the score off zero.
    EXPECT_GT(death.points, 0);
    EXPECT_EQ(death.deathPoints, std::to_string(death.points) + "m");
    EXPECT_EQ(game.player().deathStarsText->text, "0");
    EXPECT_FLOAT_EQ(game.player().lastScore, static_cast<float>(death.points));
    EXPECT_EQ(game.player().maxScore, death.points);
    // The Shadow starts about ten units below: it takes seconds, not frames, to get there.
    const int64_t frames = death.frame - firstJump;
    EXPECT_GT(frames, 120);
    EXPECT_LT(frames, Game::kIdleDeathLimit);
    std::printf("idle run: caught %lld frames after the first jump at %d m\n",
                static_cast<long long>(frames), death.points);
}

TEST_F(ScenarioRun, TheAutoplayerClimbsUntilTheShadowCatchesItAndTheBinaryAgrees) {
    Game& game = Launch(kShortRunSeed);
    app::Autoplayer bot(game.scene(), kShortRunSeed, 1);
    bot.Play(true);
    DeathSnapshot death;
    // The last death counts: a revival by advertisement climbs on after the first.
    bool onDeathScreen = false;
    for (int i = 0; i < kBotFrameLimit && !bot.finished(); ++i) {
        game.Frame();
        const bool deathScreen = game.Shown("DeathMenu") || game.Shown("FinalDeathMenu");
        if (deathScreen && !onDeathScreen) death = Snapshot(game);
        onDeathScreen = deathScreen;
    }
    ASSERT_TRUE(death.seen) << "no death screen in " << kBotFrameLimit << " frames";
    ASSERT_TRUE(bot.finished());
    ASSERT_EQ(bot.results().size(), 1u);
    const app::Autoplayer::RunResult& result = bot.results()[0];

    EXPECT_TRUE(death.shadowDead);
    EXPECT_LT(death.shadowY, death.playerY);
    EXPECT_GT(death.points, 20) << "the autoplayer should climb, not fall off at the start";
    EXPECT_EQ(death.deathPoints, std::to_string(death.points) + "m");
    EXPECT_EQ(result.score, death.points);
    EXPECT_GT(result.frames, 0);
    EXPECT_LT(result.frames, kBotFrameLimit);
    const std::string line = app::Autoplayer::Describe(1, result);
    std::printf("in process: %s\n", line.c_str());

    // The shipped binary plays the same game: same seed, same run, byte for byte.
    DataDir binaryData;
    const fs::path out = binaryData.path() / "out";
    // Without the new player's tutorial, as the game above was launched.
    const fs::path script = binaryData.path() / "no_tutorial";
    std::ofstream(script) << "set PlayerController.tutorial false\n";
    const std::string command = std::string(LUMIVALE_BINARY) + " --headless --bot --seed " +
                                std::to_string(kShortRunSeed) + " --script " + script.string() +
                                " --data-dir " + (binaryData.path() / "data").string() + " >" +
                                out.string() + " 2>" + (binaryData.path() / "err").string();
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadAll(binaryData.path() / "err");
    EXPECT_EQ(ReadAll(out), line + "\n");
}

}  // namespace
}  // namespace scenario
