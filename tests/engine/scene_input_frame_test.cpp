// Input reaches the controls inside the frame, after the clock has moved: a routine a
// control starts is stamped with the frame it was pressed in and waits exactly as long as
// one an Update starts in that frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_system.h"

namespace {

using engine::Routine;
using engine::Scene;

constexpr float kFrame = 1.0f / 60;
constexpr engine::Vec2 kCentre{540, 960};

enum class Wait { kNextFrame, kThreeFramesOfSeconds, kTwoSeconds };

// Frame counts of a routine's start and of each of its resumptions.
class Timed : public engine::ComponentOf<Timed> {
  public:
    Routine Run(Wait kind) {
        marks.push_back(scene().time().frameCount);
        switch (kind) {
            case Wait::kNextFrame:
                co_await engine::NextFrame{};
                break;
            case Wait::kThreeFramesOfSeconds:
                co_await engine::WaitSeconds{3 * kFrame};
                break;
            case Wait::kTwoSeconds:
                co_await engine::WaitSeconds{2};
                break;
        }
        marks.push_back(scene().time().frameCount);
        co_await engine::NextFrame{};
        marks.push_back(scene().time().frameCount);
    }
    // Starts the routine from its Update in the frame given.
    void Update() override {
        if (scene().time().frameCount == startInUpdateAt) StartRoutine(Run(wait));
    }
    Wait wait = Wait::kNextFrame;
    int64_t startInUpdateAt = -1;
    std::vector<int64_t> marks;
};

// The pointer, the widgets and a full-screen button whose click starts the routine.
struct ControlScene {
    ControlScene() {
        engine::GameObject& object = scene.Create("go");
        object.AddComponent<engine::UiElement>().SetSize({1080, 1920});
        object.AddComponent<engine::Image>();
        button = &object.AddComponent<engine::Button>();
        timed = &object.AddComponent<Timed>();
        button->AddListener([this] { timed->StartRoutine(timed->Run(timed->wait)); });
    }
    static void Systems(Scene& scene) {
        scene.AddSystem<engine::Input>();
        scene.AddSystem<engine::UiSystem>();
    }
    Scene scene{Systems};
    engine::Input& input = scene.System<engine::Input>();
    engine::UiSystem& ui = scene.System<engine::UiSystem>();
    engine::Button* button = nullptr;
    Timed* timed = nullptr;
};

// A feeder's press: it looks at the scene first thing in the frame, as the autoplayer does.
struct PressingFeeder : engine::InputFeeder {
    PressingFeeder(Scene& pressedIn, engine::Button& pressed, int64_t frameBefore)
        : scene(pressedIn), button(pressed), before(frameBefore) {}
    void Feed(engine::Input&) override {
        if (scene.time().frameCount == before) scene.System<engine::UiSystem>().QueuePress(button);
    }
    Scene& scene;
    engine::Button& button;
    int64_t before;
};

enum class Delivery { kUpdate, kPointer, kDriverPress, kConfirmKey, kFeeder };

// Runs frames until frame `at` is due, feeds the start the way it arrives between frames,
// then runs that frame and enough after it for the routine to end.
std::vector<int64_t> MarksOf(Delivery delivery, Wait wait) {
    constexpr int64_t kAt = 5;
    ControlScene s;
    s.timed->wait = wait;
    PressingFeeder feeder(s.scene, *s.button, kAt - 1);
    if (delivery == Delivery::kFeeder) s.input.AddFeeder(feeder);
    while (s.scene.time().frameCount < kAt - 1) s.scene.Tick(kFrame);
    switch (delivery) {
        case Delivery::kUpdate:
            s.timed->startInUpdateAt = kAt;
            break;
        case Delivery::kPointer:
            s.input.PointerPress(kCentre);
            s.input.PointerRelease(kCentre);
            break;
        case Delivery::kDriverPress:
            EXPECT_TRUE(s.ui.QueuePress(*s.button));
            EXPECT_EQ(s.timed->marks.size(), 0u) << "a queued press waits for its frame";
            break;
        case Delivery::kConfirmKey:
            s.input.Submit();
            break;
        case Delivery::kFeeder:
            EXPECT_EQ(s.timed->marks.size(), 0u) << "a feeder waits for the frame";
            break;
    }
    for (int i = 0; i < 200; ++i) s.scene.Tick(kFrame);
    s.input.RemoveFeeder(feeder);
    return s.timed->marks;
}

TEST(SceneInputFrame, ARoutineAControlStartsWaitsExactlyAsOneAnUpdateStarts) {
    struct Case {
        const char* name;
        Wait wait;
        std::vector<int64_t> marks;  // started, after the wait, after one more frame
    };
    const Case cases[] = {
        {"a frame", Wait::kNextFrame, {5, 6, 7}},
        {"three frames of seconds", Wait::kThreeFramesOfSeconds, {5, 8, 9}},
        {"two seconds", Wait::kTwoSeconds, {5, 125, 126}},
    };
    for (const Case& c : cases) {
        for (Delivery delivery : {Delivery::kUpdate, Delivery::kPointer, Delivery::kDriverPress,
                                  Delivery::kConfirmKey, Delivery::kFeeder}) {
            SCOPED_TRACE(std::string(c.name) + ", delivery " +
                         std::to_string(static_cast<int>(delivery)));
            EXPECT_EQ(MarksOf(delivery, c.wait), c.marks);
        }
    }
}

// Writes the frame's hooks into a journal with the frame count each one sees.
class FrameJournal : public engine::SceneSystem {
  public:
    explicit FrameJournal(Scene& scene) : scene_(scene) {}
    void BeginFrame(float& frameTime) override {
        Add("begin");
        frameTime = replacedFrameTime;
    }
    void DeliverInput() override { Add("input"); }
    void FixedStep(float) override { Add("step"); }
    void EndFrame() override { Add("end"); }
    void Add(const std::string& what) {
        lines.push_back(what + "@" + std::to_string(scene_.time().frameCount));
    }
    std::vector<std::string> lines;
    float replacedFrameTime = 0.02f;

  private:
    Scene& scene_;
};

class UpdateNote : public engine::ComponentOf<UpdateNote> {
  public:
    void Start() override { journal->Add("start"); }
    void Update() override { journal->Add("update"); }
    FrameJournal* journal = nullptr;
};

TEST(SceneInputFrame, InputComesAfterTheClockMovesAndBeforeAnythingElseOfTheFrame) {
    Scene scene;
    auto& journal = scene.AddSystem<FrameJournal>();
    scene.Create("noter").AddComponent<UpdateNote>().journal = &journal;
    scene.Tick(1.0f / 60);
    const std::vector<std::string> expected{"begin@0", "input@1",  "start@1",
                                            "step@1",  "update@1", "end@1"};
    EXPECT_EQ(journal.lines, expected);
    // The frame runs on the time its first hook put in place (a replay's recorded one).
    EXPECT_FLOAT_EQ(scene.time().unscaledDeltaTime, 0.02f);
}

// Holds the right key down and taps, once, in the frame it is fed in.
struct HandsFeeder : engine::InputFeeder {
    void Feed(engine::Input& input) override {
        ++fed;
        if (fed != 1) return;
        input.SetAxisKeyHeld(kRightKey, 1, true);
        input.KeyTap();
    }
    static constexpr int kRightKey = 7;
    int fed = 0;
};

// What a recorder after the input sees first thing in the frame, as the replay desk does.
class InputRecorder : public engine::SceneSystem {
  public:
    explicit InputRecorder(Scene& scene) : scene_(scene) {}
    void BeginFrame(float&) override {
        const engine::Input& input = scene_.System<engine::Input>();
        taps.push_back(input.tap());
        axes.push_back(input.horizontalAxis());
    }
    std::vector<bool> taps;
    std::vector<float> axes;

  private:
    Scene& scene_;
};

TEST(SceneInputFrame, WhatAFeederSamplesIsTheFramesOwnInputBeforeTheRecorderTakesItDown) {
    Scene scene{[](Scene& s) {
        s.AddSystem<engine::Input>();
        s.AddSystem<InputRecorder>();
    }};
    auto& input = scene.System<engine::Input>();
    // Full in two frames of 1/60 s: the keys' axis eases inside the frame, after the feed.
    input.SetKeyAxisResponse(2 * kFrame, 0);
    HandsFeeder hands;
    input.AddFeeder(hands);
    input.AddFeeder(hands);
    EXPECT_EQ(hands.fed, 0) << "nothing is fed between frames";
    scene.Tick(kFrame);
    scene.Tick(kFrame);
    scene.Tick(kFrame);
    input.RemoveFeeder(hands);
    scene.Tick(kFrame);
    EXPECT_EQ(hands.fed, 3) << "once a frame while it is added, however often it was added";
    const auto& recorder = scene.System<InputRecorder>();
    EXPECT_EQ(recorder.taps, (std::vector<bool>{true, false, false, false}));
    ASSERT_EQ(recorder.axes.size(), 4u);
    EXPECT_FLOAT_EQ(recorder.axes[0], 0.5f);
    EXPECT_FLOAT_EQ(recorder.axes[1], 1.0f);
    EXPECT_FLOAT_EQ(recorder.axes[2], 1.0f);
}

TEST(SceneInputFrame, AnEdgeLastsTheFrameThatSeesItAndAQueuedPressOnlyItsOwnFrame) {
    ControlScene s;
    int clicks = 0;
    s.button->AddListener([&clicks] { ++clicks; });
    s.input.KeyTap();
    EXPECT_TRUE(s.ui.QueuePress(*s.button));
    s.scene.Tick(kFrame);
    EXPECT_FALSE(s.input.tap()) << "the frame's pulses end with it";
    EXPECT_EQ(clicks, 2) << "the press and the confirm key, once each";
    EXPECT_TRUE(s.ui.queuedPresses().empty());
    s.scene.Tick(kFrame);
    EXPECT_EQ(clicks, 2);
}

}  // namespace
