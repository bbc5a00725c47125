/*
 * Checks when coroutine routines run relative to the frames that Scene::Tick makes. Small
 * components supply the coroutines; a test hands one to StartRoutine, which runs it up to its
 * first wait, and then ticks the scene by hand and looks at what the component recorded. Waits
 * cover the next frame, a span of scaled time and a condition, and routines are also followed
 * through the removal of their object. The death test near the end bypasses the scene and drives a
 * raw coroutine handle instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"

namespace {

using engine::ComponentOf;
using engine::NextFrame;
using engine::Routine;
using engine::Scene;
using engine::WaitSeconds;
using engine::WaitUntil;

class Runner : public ComponentOf<Runner> {
  public:
    std::vector<std::string> log;
    bool gate = false;

    Routine Steps() {
        log.push_back("first");
        co_await NextFrame{};
        log.push_back("second");
        co_await WaitSeconds{0.5f};
        log.push_back("after wait");
    }

    Routine Gate() {
        // The lambda reads gate through this on every test, so a change made between two ticks is
        // seen at the next one.
        co_await WaitUntil{[this] { return gate; }};
        log.push_back("gate open");
    }

    // Has no end of its own, so only the removal of its object stops it. The int must outlive the
    // routine, which keeps the pointer across frames.
    Routine Counter(int* counter) {
        for (;;) {
            ++*counter;
            co_await NextFrame{};
        }
    }
};

struct RoutineFixture : ::testing::Test {
    Scene scene;
    // Must stay below scene: members are initialised in declaration order, and this one calls into
    // the scene.
    Runner& runner = scene.Create("runner").AddComponent<Runner>();
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) scene.Tick(dt);
    }
};

TEST_F(RoutineFixture, FirstStepRunsAtOnceThenOneStepPerWait) {
    runner.StartRoutine(runner.Steps());
    EXPECT_EQ(runner.log, (std::vector<std::string>{"first"}));
    Frames(1);
    EXPECT_EQ(runner.log.back(), "second");
    // The wait began in the frame that logged "second", so that frame does not count towards it.
    Frames(4);  // 0.4 s of the 0.5 s wait
    EXPECT_EQ(runner.log.back(), "second");
    Frames(1);
    EXPECT_EQ(runner.log.back(), "after wait");
    EXPECT_EQ(scene.routineCount(), 0);
}

TEST_F(RoutineFixture, ScaledWaitsStopAtTimeScaleZero) {
    runner.StartRoutine(runner.Steps());
    Frames(1);
    scene.time().timeScale = 0;
    // 50 frames of 0.1 s are ten times the wait, yet none of it counts at scale 0; the full five
    // frames are still needed afterwards.
    Frames(50);
    EXPECT_EQ(runner.log.back(), "second");
    scene.time().timeScale = 1;
    Frames(5);
    EXPECT_EQ(runner.log.back(), "after wait");
}

TEST_F(RoutineFixture, ConditionIsTestedOncePerFrame) {
    runner.StartRoutine(runner.Gate());
    Frames(3);
    EXPECT_TRUE(runner.log.empty());
    runner.gate = true;
    Frames(1);
    EXPECT_EQ(runner.log, (std::vector<std::string>{"gate open"}));
}

TEST_F(RoutineFixture, SeveralCopiesRunAndAllEndWithTheirObject) {
    int a = 0, b = 0;
    runner.StartRoutine(runner.Counter(&a));
    runner.StartRoutine(runner.Counter(&b));
    Frames(3);
    // One count inside StartRoutine plus one for each of the three frames.
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 4);
    scene.Remove(runner.gameObject());
    Frames(1);  // still runs in the frame of the removal, then is gone
    EXPECT_EQ(scene.routineCount(), 0);
    Frames(3);
    EXPECT_EQ(a, 5);
}

class Waiter : public ComponentOf<Waiter> {
  public:
    bool done = false;
    Routine Wait(float seconds) {
        co_await WaitSeconds{seconds};
        done = true;
    }
};

struct WaitCase {
    int fps;
    float seconds;
    int frames;
    // How long the game has run before the wait starts.
    int afterSeconds;
};

class RoutineWaitFrames : public ::testing::TestWithParam<WaitCase> {};

// Float frame times add up to a hair under the whole second (50 x 0.02f = 0.99999998): the
// wait must still end in the frame that completes it, not one later.
TEST_P(RoutineWaitFrames, AWaitTakesExactlyItsFramesAtAnyRate) {
    const WaitCase& c = GetParam();
    const float frameTime = 1.0f / static_cast<float>(c.fps);
    Scene scene;
    auto& waiter = scene.Create("waiter").AddComponent<Waiter>();
    // Runs the clock up first, so that rounding is also tested at a large game time: 600 s at 144
    // fps is 86400 ticks.
    for (int i = 0; i < c.fps * c.afterSeconds; ++i) scene.Tick(frameTime);
    waiter.StartRoutine(waiter.Wait(c.seconds));
    int frames = 0;
    // The cap turns a wait that never ends into a failed count instead of a hang.
    while (!waiter.done && frames < 2 * c.frames) {
        scene.Tick(frameTime);
        ++frames;
    }
    EXPECT_EQ(frames, c.frames);
}

std::vector<WaitCase> WaitCases() {
    std::vector<WaitCase> cases;
    // Rates must be even, because the half-second case expects fps / 2 whole frames, such as 72 at
    // 144.
    for (int fps : {30, 50, 60, 144})
        for (int after : {0, 600}) {
            cases.push_back({fps, 1.0f, fps, after});
            cases.push_back({fps, 0.5f, fps / 2, after});
            cases.push_back({fps, 2.0f, 2 * fps, after});
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Rates, RoutineWaitFrames, ::testing::ValuesIn(WaitCases()),
                         [](const auto& test) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, so seconds become whole milliseconds: 0.5 at 50 fps
                             // after 600 s gives "50fps_500ms_after600s".
                             const WaitCase& c = test.param;
                             return std::to_string(c.fps) + "fps_" +
                                    std::to_string(static_cast<int>(c.seconds * 1000)) +
                                    "ms_after" + std::to_string(c.afterSeconds) + "s";
                         });

// A routine started from Update must not also resume in that same frame.
class UpdateStarter : public ComponentOf<UpdateStarter> {
  public:
    int resumed = 0;
    bool started = false;
    void Update() override {
        if (started) return;
        started = true;
        StartRoutine(Once());
    }
    Routine Once() {
        co_await NextFrame{};
        ++resumed;
    }
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Kept as a nested test because a preprocessor without __has_feature could not parse the call
// within one combined condition.
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

Routine OneStep(int* steps) {
    ++*steps;
    // With no co_await in the body, this statement is what makes the function a coroutine.
    co_return;
}

// In a sanitizer build a routine's frame goes back to the heap when it ends, so a stale
// handle is caught instead of reading a recycled frame.
TEST(RoutineDeathTest, ATouchedEndedRoutineIsCaughtBySanitizerBuilds) {
    if (!kAddressSanitizer) GTEST_SKIP() << "only sanitizer builds free routine frames";
    // Re-runs the test binary for the child process instead of only forking it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in a child process, whose error output must match the pattern. Resuming takes
    // the routine to its end, destroy frees the frame, and done() then reads it; volatile keeps
    // that read from being optimised away.
    EXPECT_DEATH(
        {
            int steps = 0;
            Routine::Handle handle = OneStep(&steps).Release();
            handle.resume();
            handle.destroy();
            volatile bool done = handle.done();
            (void)done;
        },
        "use-after-free");
}

TEST(Routine, AFrameWaitStartedInUpdateResumesNextFrame) {
    Scene scene;
    auto& starter = scene.Create("s").AddComponent<UpdateStarter>();
    scene.Tick(1.0f / 60);
    EXPECT_EQ(starter.resumed, 0);
    scene.Tick(1.0f / 60);
    EXPECT_EQ(starter.resumed, 1);
}

}  // namespace
