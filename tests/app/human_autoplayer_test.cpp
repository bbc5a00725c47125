#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/game_app.h"
#include "app/human_autoplayer.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/player/player_controller.h"
#include "tests/app/driver_run.h"
#include "tests/app/temp_dir.h"

namespace {

using apptest::DriverRun;
using apptest::RunDriver;

constexpr double kFrame = 1.0 / 60;

app::Options Headless(const apptest::TempDir& dir, uint64_t seed) {
    app::Options options;
    options.headless = true;
    options.seed = seed;
    options.ads = "none";
    options.dataDir = (dir.path() / "data").string();
    return options;
}

// What the hands did in one frame of the live climb, as the frame about to run reads it.
struct HandFrame {
    double time;
    bool tap;
    float axis;
    bool grounded;
};

// Notes the live climb's input in each frame, fed right after the bot's hands.
struct HandsWatch : engine::InputFeeder {
    explicit HandsWatch(engine::Scene& watched) : scene(watched) {}
    void Feed(engine::Input& input) override {
        auto* pc = scene.FindObjectOfType<game::PlayerController>();
        if (pc && !pc->inMenu && pc->speed > 0)  // speed goes to 0 at the catch
            frames.push_back({static_cast<double>(scene.time().frameCount) * kFrame, input.tap(),
                              input.horizontalAxis(), pc->isGrounded});
    }
    engine::Scene& scene;
    std::vector<HandFrame> frames;
};

// One run of the human autoplayer from a fresh data folder, frame by frame.
std::vector<HandFrame> PlayOneRun(uint64_t seed) {
    apptest::TempDir dir;
    app::GameApp game(Headless(dir, seed));
    engine::Scene& scene = game.scene();
    app::HumanAutoplayer bot(scene, seed, 1, game.frameTime());
    bot.Play(true);
    HandsWatch watch(scene);
    auto& input = scene.System<engine::Input>();
    input.AddFeeder(watch);
    for (int i = 0; i < 60 * 60 * 10 && !bot.finished(); ++i) game.Frame(game.frameTime());
    input.RemoveFeeder(watch);
    EXPECT_TRUE(bot.finished()) << "seed " << seed;
    return std::move(watch.frames);
}

double Median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

TEST(HumanAutoplayer, PlaysWithAPersonsHands) {
    for (uint64_t seed : {2u, 5u}) {
        const std::vector<HandFrame> frames = PlayOneRun(seed);
        ASSERT_GT(frames.size(), 120u) << "seed " << seed << ": the climb hardly began";
        // A key that goes down stays down at least 80 ms; taps need the key up between.
        double heldFrom = -1, lastTap = -1;
        float held = 0;
        int taps = 0;
        for (const HandFrame& f : frames) {
            if (f.axis != held) {
                if (held != 0) {
                    EXPECT_GE(f.time - heldFrom, 0.08 - kFrame / 2) << "seed " << seed;
                }
                held = f.axis;
                heldFrom = f.time;
            }
            if (f.tap) {
                if (lastTap >= 0) {
                    EXPECT_GE(f.time - lastTap, 0.16 - kFrame / 2);
                }
                lastTap = f.time;
                ++taps;
            }
            EXPECT_TRUE(f.axis == 0 || std::fabs(f.axis) == 1) << "keys, not a tilt";
        }
        EXPECT_GT(taps, 3) << "seed " << seed;
        // Landed, it jumps again once what it saw has reached its hands: about 0.22 s later.
        // A landing ends a tenth of a second or more in the air: the feet may flicker off a
        // platform for a frame while the character stands.
        std::vector<double> reactions;
        double landedAt = -1, airborneFrom = -1;
        for (const HandFrame& f : frames) {
            if (!f.grounded && airborneFrom < 0) airborneFrom = f.time;
            if (f.grounded && airborneFrom >= 0) {
                if (f.time - airborneFrom >= 0.1) landedAt = f.time;
                airborneFrom = -1;
            }
            if (f.tap && landedAt >= 0) {
                reactions.push_back(f.time - landedAt);
                landedAt = -1;
            }
        }
        const double reaction = Median(reactions);
        EXPECT_GE(reaction, 0.17) << "seed " << seed;
        EXPECT_LE(reaction, 0.35) << "seed " << seed;
    }
}

// What the bot aimed for in one frame of the live climb.
struct AimFrame {
    double time;
    bool tap;
    bool grounded;
    float feetY;
    float velocityY;
    const engine::GameObject* target;
    float targetY;
};

// Notes, frame by frame, where the character's feet are and what the bot steers for.
struct AimWatch : engine::InputFeeder {
    AimWatch(engine::Scene& watched, const app::HumanAutoplayer& watchedBot)
        : scene(watched), bot(watchedBot) {}
    void Feed(engine::Input& input) override {
        auto* pc = scene.FindObjectOfType<game::PlayerController>();
        if (!pc || pc->inMenu || pc->speed <= 0) return;
        const engine::GameObject* target = bot.target();
        auto* body = pc->GetComponent<engine::Rigidbody>();
        frames.push_back({static_cast<double>(scene.time().frameCount) * kFrame, input.tap(),
                          pc->isGrounded, pc->transform().position().y - 0.5f,
                          body ? body->velocity().y : 0.0f, target,
                          target ? target->transform().position().y : 0.0f});
    }
    engine::Scene& scene;
    const app::HumanAutoplayer& bot;
    std::vector<AimFrame> frames;
};

// Once the character has left a platform, a person looks up for the next one: soon after
// any jump (what it saw reaching the hands, and a little), the bot steers for a platform
// above the one it jumped from, never for the one it left. Seed 118 has the perfect jump
// (the second tap on landing) that once kept its aim on the platform below.
TEST(HumanAutoplayer, AfterAJumpItAimsAboveThePlatformItLeft) {
    constexpr double kLookUp = 0.22 + 0.05 + 0.05;
    for (uint64_t seed : {118u, 2u}) {
        apptest::TempDir dir;
        app::GameApp game(Headless(dir, seed));
        engine::Scene& scene = game.scene();
        app::HumanAutoplayer bot(scene, seed, 1, game.frameTime());
        bot.Play(true);
        AimWatch watch(scene, bot);
        auto& input = scene.System<engine::Input>();
        input.AddFeeder(watch);
        for (int i = 0; i < 60 * 60 * 10 && !bot.finished(); ++i) game.Frame(game.frameTime());
        input.RemoveFeeder(watch);
        const std::vector<AimFrame>& f = watch.frames;

        int jumps = 0, perfectTries = 0;
        double landedAt = -1, airborneFrom = -1, lastTap = -1;
        for (size_t i = 1; i < f.size(); ++i) {
            if (f[i].tap) lastTap = f[i].time;
            if (!f[i].grounded && airborneFrom < 0) airborneFrom = f[i].time;
            if (f[i].grounded && airborneFrom >= 0) {
                if (f[i].time - airborneFrom >= 0.1) landedAt = f[i].time;
                airborneFrom = -1;
            }
            // A jump: the body shot up by a jump's speed from one frame to the next.
            if (f[i].velocityY < f[i - 1].velocityY + 6) continue;
            const bool perfectTry = landedAt >= 0 && lastTap - landedAt < 0.12;
            const float leftFrom = f[i - 1].feetY;
            size_t later = i;
            while (later < f.size() && f[later].time - f[i].time < kLookUp) ++later;
            if (later == f.size() || f[later].grounded) continue;  // down again already
            ++jumps;
            if (perfectTry) ++perfectTries;
            if (f[later].target) {
                EXPECT_GT(f[later].targetY, leftFrom + 0.1f)
                    << "seed " << seed << ": " << (perfectTry ? "perfect" : "plain") << " jump at "
                    << f[i].time << " s from feet at " << leftFrom
                    << " still aims at a platform at " << f[later].targetY;
            }
        }
        EXPECT_GT(jumps, 0) << "seed " << seed;
        if (seed == 118) {
            EXPECT_GT(perfectTries, 0) << "the seed no longer tries a perfect jump";
        }
    }
}

// The figures come out as the autoplayer's do, the same for a seed every time, and the run
// it records plays back to its line. (With the advertisements on: a recording keeps no word
// of --ads none, so a run that declined a missing advertisement replays another way.)
TEST(HumanAutoplayer, ASeedGivesTheSameRunAndItReplays) {
    apptest::TempDir first, again;
    const std::string file = (first.path() / "human.run").string();
    DriverRun a = RunDriver(first, "--seed 7 --bot human --runs 2 --record " + file);
    DriverRun b = RunDriver(again, "--seed 7 --bot human --runs 2");
    ASSERT_EQ(a.exitCode, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    std::istringstream lines(a.out);
    std::string line, best;
    int bestScore = -1, runs = 0, lives = 0;
    while (std::getline(lines, line)) {
        int score = 0;
        double seconds = 0;
        if (std::sscanf(line.c_str(), "run %*d: score %d", &score) == 1) {
            ++runs;
            if (score > bestScore) {
                bestScore = score;
                best = line;
            }
        } else if (std::sscanf(line.c_str(), "run %*d: first life %lf s", &seconds) == 1) {
            ++lives;
            EXPECT_GT(seconds, 0);
        }
    }
    EXPECT_EQ(runs, 2) << a.out;
    EXPECT_EQ(lives, 2) << a.out;
    DriverRun replayed = RunDriver(first, "--replay " + file);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(replayed.out, best + "\n");

    DriverRun other = RunDriver(again, "--seed 8 --bot human --runs 2");
    EXPECT_NE(other.out, a.out);
}

// On a desktop the keys are the tilt: held, the axis is full within 0.05 s; let go, the
// character stops within 0.05 s, where a person's release means it.
TEST(KeyboardAxis, FullWithinAFewHundredthsAndStillAsSoonAfter) {
    apptest::TempDir dir;
    app::GameApp game(Headless(dir, 3));
    engine::Scene& scene = game.scene();
    auto& ui = scene.System<engine::UiSystem>();
    auto& input = scene.System<engine::Input>();
    auto* pc = scene.FindObjectOfType<game::PlayerController>();
    pc->tutorial = false;
    auto frames = [&](double seconds) {
        for (int i = 0; i < std::lround(seconds / kFrame); ++i) game.Frame(game.frameTime());
    };
    frames(kFrame);
    ASSERT_TRUE(ui.Click(*ui.FindControl("Play")));
    frames(8);
    ASSERT_TRUE(ui.Click(*ui.FindControl("TapToJump")));
    frames(1.5);
    ASSERT_TRUE(pc->isGrounded && !pc->inMenu);

    const int right = input.keyMap().key(engine::KeyAction::kRight);
    input.SetAxisKeyHeld(right, 1, true);
    int framesToFull = 0;
    for (; input.horizontalAxis() < 1 && framesToFull < 10; ++framesToFull) frames(kFrame);
    EXPECT_LE(framesToFull * kFrame, 0.05);
    frames(0.05);
    input.SetAxisKeyHeld(right, 1, false);
    frames(0.05);
    const float stoppedAt = pc->transform().position().x;
    EXPECT_EQ(input.horizontalAxis(), 0);
    frames(0.25);
    EXPECT_EQ(pc->transform().position().x, stoppedAt);
}

}  // namespace
