#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace {

using engine::Component;
using engine::ComponentOf;
using engine::GameObject;
using engine::Scene;

// Writes every hook call into a shared journal as "name.hook".
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& line) { lines.push_back(line); }
};

class Recorder : public ComponentOf<Recorder> {
  public:
    Recorder(Journal* journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    void Awake() override { journal_->Add(name_ + ".Awake"); }
    void Start() override { journal_->Add(name_ + ".Start"); }
    void Update() override { journal_->Add(name_ + ".Update"); }
    void FixedUpdate() override { journal_->Add(name_ + ".Fixed"); }

  private:
    Journal* journal_;
    std::string name_;
};

// Records the physics steps the scene takes, in the order of the frame.
class StepSystem : public engine::SceneSystem {
  public:
    explicit StepSystem(Scene&) {}
    void FixedStep(float) override {
        if (journal) journal->Add("physics.step");
    }
    Journal* journal = nullptr;
};

// A system that writes its step into the journal under its number.
template <int N>
class NumberedSystem : public engine::SceneSystem {
  public:
    explicit NumberedSystem(Scene&) {}
    void FixedStep(float) override {
        if (journal) journal->Add("system" + std::to_string(N));
    }
    Journal* journal = nullptr;
};

// Keeps every log line while it lives.
class LogCapture {
  public:
    LogCapture()
        : previous_(engine::SetLogSink([this](engine::LogLevel, std::string_view line) {
              text += std::string(line) + "\n";
          })) {}
    ~LogCapture() { engine::SetLogSink(std::move(previous_)); }
    std::string text;

  private:
    engine::LogSink previous_;
};

TEST(SceneSystems, AskingForOneNeverAddedNamesItAndAddsNothing) {
    LogCapture log;
    Scene scene;
    EXPECT_THROW(scene.System<StepSystem>(), std::logic_error);
    EXPECT_NE(log.text.find("StepSystem"), std::string::npos) << log.text;
    EXPECT_EQ(scene.FindSystem<StepSystem>(), nullptr);
    try {
        scene.System<StepSystem>();
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("StepSystem"), std::string::npos);
    }
}

TEST(SceneSystems, StepInTheOrderTheyWereAddedAndASecondAddIsRefused) {
    LogCapture log;
    Journal journal;
    Scene scene;
    scene.AddSystem<NumberedSystem<2>>().journal = &journal;
    auto& first = scene.AddSystem<NumberedSystem<1>>();
    first.journal = &journal;
    EXPECT_EQ(&scene.AddSystem<NumberedSystem<1>>(), &first);
    EXPECT_NE(log.text.find("NumberedSystem"), std::string::npos) << log.text;
    scene.Tick(0.02f);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"system2", "system1"}));
}

TEST(SceneSystems, ASetUpFunctionAddsThemBeforeAnythingElse) {
    Scene scene{[](Scene& s) { s.AddSystem<StepSystem>(); }};
    EXPECT_NE(scene.FindSystem<StepSystem>(), nullptr);
}

TEST(SceneFrame, LoadRunsEveryAwakeBeforeAnyStartAndStartsBeforeUpdate) {
    Journal journal;
    Scene scene;
    scene.Register(0, [&](Scene& s) {
        s.Create("a").AddComponent<Recorder>(&journal, "a");
        s.Create("b").AddComponent<Recorder>(&journal, "b");
        journal.Add("built");
    });
    scene.Load(0);
    scene.time().timeScale = 0;  // no physics steps: only the hook order matters here
    scene.Tick(1.0f / 60);
    std::vector<std::string> expected = {"built",   "a.Awake",  "b.Awake", "a.Start",
                                         "b.Start", "a.Update", "b.Update"};
    EXPECT_EQ(journal.lines, expected);
}

TEST(SceneFrame, PhysicsStepsComeBetweenStartAndUpdate) {
    Journal journal;
    Scene scene;
    scene.AddSystem<StepSystem>().journal = &journal;
    scene.Create("a").AddComponent<Recorder>(&journal, "a");
    journal.lines.clear();
    scene.Tick(0.02f);
    std::vector<std::string> expected = {"a.Start", "a.Fixed", "physics.step", "a.Update"};
    EXPECT_EQ(journal.lines, expected);
}

struct StepCase {
    float frameTime;
    int frames;
    int expectedSteps;
};

class SceneStepCount : public ::testing::TestWithParam<StepCase> {};

TEST_P(SceneStepCount, AccumulatesScaledTimeIntoFixedSteps) {
    Scene scene;
    int total = 0;
    for (int i = 0; i < GetParam().frames; ++i) {
        scene.Tick(GetParam().frameTime);
        total += scene.stepsLastFrame();
    }
    EXPECT_EQ(total, GetParam().expectedSteps);
}

// 1/30: one or two steps a frame (5 steps per 3 frames); 1/60: five steps per six frames;
// 1/144: mostly none, one every 2.88 frames.
INSTANTIATE_TEST_SUITE_P(FrameTimes, SceneStepCount,
                         ::testing::Values(StepCase{1.0f / 30, 30, 50}, StepCase{1.0f / 60, 60, 50},
                                           StepCase{1.0f / 144, 144, 50}));

TEST(SceneFrame, StepsPerFrameAtThirtyFramesAlternate) {
    Scene scene;
    std::vector<int> steps;
    for (int i = 0; i < 6; ++i) {
        scene.Tick(1.0f / 30);
        steps.push_back(scene.stepsLastFrame());
    }
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 2, 1, 2, 2}));
}

// At these rates the steps line up with the frames again and again (every frame at 50,
// every 33 frames at 165): a step due at such a frame must come in it, not a frame late,
// however long the game has run.
class SceneStepPace : public ::testing::TestWithParam<int> {};

TEST_P(SceneStepPace, StepsKeepPaceWithTheClockForTenMinutes) {
    const int fps = GetParam();
    Scene scene;
    long long total = 0;
    for (long long frame = 1; frame <= fps * 600LL; ++frame) {
        scene.Tick(1.0f / static_cast<float>(fps));
        total += scene.stepsLastFrame();
        // 50 steps a second: after `frame` frames, frame * 50 / fps whole steps are due.
        ASSERT_EQ(total, frame * 50 / fps) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, SceneStepPace, ::testing::Values(30, 50, 60, 144, 165),
                         [](const auto& test) { return std::to_string(test.param) + "fps"; });

struct ScaleCase {
    const char* name;
    float timeScale;
    float runsAt;
};

class SceneBadTimeScale : public ::testing::TestWithParam<ScaleCase> {};

// A time scale nobody can run at must not hang the frame: each frame returns with at most
// the steps the longest frame needs, the clock stays a number, and a sane scale afterwards
// steps as before.
TEST_P(SceneBadTimeScale, AFrameReturnsWithBoundedStepsAndSaysSoOnce) {
    std::vector<std::string> warnings;
    engine::LogSink previous =
        engine::SetLogSink([&](engine::LogLevel level, std::string_view message) {
            if (level == engine::LogLevel::kWarning) warnings.emplace_back(message);
        });
    Journal journal;
    Scene scene;
    scene.Create("a").AddComponent<Recorder>(&journal, "a");
    scene.time().timeScale = GetParam().timeScale;
    for (int i = 0; i < 5; ++i) {
        scene.Tick(1.0f / 60);
        EXPECT_LE(scene.stepsLastFrame(), engine::Time::kMaxStepsPerFrame);
    }
    engine::SetLogSink(previous);

    EXPECT_TRUE(std::isfinite(scene.time().time));
    EXPECT_FLOAT_EQ(scene.time().timeScale, GetParam().runsAt);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("time scale"), std::string::npos) << warnings[0];

    scene.time().timeScale = 1;
    int total = 0;
    for (int i = 0; i < 60; ++i) {
        scene.Tick(1.0f / 60);
        total += scene.stepsLastFrame();
    }
    EXPECT_EQ(total, 50);
}

constexpr float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Scales, SceneBadTimeScale,
    ::testing::Values(ScaleCase{"Infinite", kInf, 0}, ScaleCase{"MinusInfinite", -kInf, 0},
                      ScaleCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 0},
                      ScaleCase{"Negative", -2, 0}, ScaleCase{"Huge", 1e30f, 100},
                      ScaleCase{"JustOverTheTop", 101, 100}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SceneFrame, AScaleThatOwesMoreStepsThanAFrameMayRunDropsTheRest) {
    Scene scene;
    scene.time().timeScale = 100;  // 1.67 s a frame: 83 steps owed, 17 run
    for (int i = 0; i < 3; ++i) {
        scene.Tick(1.0f / 60);
        EXPECT_EQ(scene.stepsLastFrame(), engine::Time::kMaxStepsPerFrame);
    }
    // Nothing owed is carried over: back at scale 1 the next frame takes no step.
    scene.time().timeScale = 1;
    scene.Tick(1.0f / 60);
    EXPECT_EQ(scene.stepsLastFrame(), 0);
}

TEST(SceneFrame, TimeScaleZeroStopsStepsAndScaledTimeButNotUpdates) {
    Journal journal;
    Scene scene;
    scene.Create("a").AddComponent<Recorder>(&journal, "a");
    scene.time().timeScale = 0;
    for (int i = 0; i < 10; ++i) scene.Tick(1.0f / 60);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "a.Fixed"), 0);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "a.Update"), 10);
    EXPECT_EQ(scene.time().time, 0.0);
    EXPECT_GT(scene.time().unscaledTime, 0.16);
}

TEST(SceneFrame, HiddenObjectsAndDisabledComponentsAreNotUpdated) {
    Journal journal;
    Scene scene;
    GameObject& parent = scene.Create("parent");
    GameObject& child = scene.Create("child", &parent);
    child.AddComponent<Recorder>(&journal, "child");
    auto& other = scene.Create("other").AddComponent<Recorder>(&journal, "other");
    parent.SetActive(false);
    other.enabled = false;
    scene.Tick(1.0f / 60);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"child.Awake", "other.Awake"}));
    parent.SetActive(true);
    scene.time().timeScale = 0;
    scene.Tick(1.0f / 60);
    EXPECT_EQ(journal.lines.back(), "child.Update");
}

// A component that has waited quietly through frames in which nothing happened must still
// start as soon as whatever held it back is undone.
TEST(SceneFrame, AWaitingComponentStartsOnceWhatHeldItBackIsUndone) {
    struct Case {
        const char* name;
        void (*hold)(GameObject& object, GameObject& shownParent, Recorder& recorder);
        void (*release)(GameObject& object, GameObject& shownParent, Recorder& recorder);
    };
    const Case cases[] = {
        {"hidden, then shown", [](GameObject& o, GameObject&, Recorder&) { o.SetActive(false); },
         [](GameObject& o, GameObject&, Recorder&) { o.SetActive(true); }},
        {"switched off, then on", [](GameObject&, GameObject&, Recorder& r) { r.enabled = false; },
         [](GameObject&, GameObject&, Recorder& r) { r.enabled = true; }},
        {"under a hidden parent, then moved under a shown one",
         [](GameObject& o, GameObject&, Recorder&) { o.transform().parent()->SetActive(false); },
         [](GameObject& o, GameObject& shown, Recorder&) { o.transform().SetParent(&shown); }},
        {"under a hidden parent, then the parent shown",
         [](GameObject& o, GameObject&, Recorder&) { o.transform().parent()->SetActive(false); },
         [](GameObject& o, GameObject&, Recorder&) { o.transform().parent()->SetActive(true); }},
        {"its parent, with nothing of its own, under a hidden object, then moved under a shown one",
         [](GameObject& o, GameObject&, Recorder&) {
             GameObject& hidden = o.scene().Create("hidden");
             hidden.SetActive(false);
             o.transform().parent()->transform().SetParent(&hidden);
         },
         [](GameObject& o, GameObject& shown, Recorder&) {
             o.transform().parent()->transform().SetParent(&shown);
         }},
        {"hidden under a hidden parent, shown there, then the parent shown",
         [](GameObject& o, GameObject&, Recorder&) {
             o.SetActive(false);
             o.transform().parent()->SetActive(false);
         },
         [](GameObject& o, GameObject&, Recorder&) {
             o.SetActive(true);
             o.transform().parent()->SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal journal;
        Scene scene;
        scene.time().timeScale = 0;
        GameObject& shown = scene.Create("shown");
        GameObject& holder = scene.Create("holder");
        GameObject& object = scene.Create("waiting", &holder);
        auto& recorder = object.AddComponent<Recorder>(&journal, "waiting");
        c.hold(object, shown, recorder);
        for (int i = 0; i < 3; ++i) scene.Tick(1.0f / 60);
        EXPECT_EQ(journal.lines, (std::vector<std::string>{"waiting.Awake"}));
        c.release(object, shown, recorder);
        scene.Tick(1.0f / 60);
        EXPECT_EQ(journal.lines,
                  (std::vector<std::string>{"waiting.Awake", "waiting.Start", "waiting.Update"}));
    }
}

// Makes a recorded object from its Start, as a spawner does when it is switched on.
class Spawner : public ComponentOf<Spawner> {
  public:
    explicit Spawner(Journal* journal) : journal_(journal) {}
    void Start() override {
        journal_->Add("spawner.Start");
        scene().Create("spawned").AddComponent<Recorder>(journal_, "spawned");
    }

  private:
    Journal* journal_;
};

// While only switched-off components wait on shown objects, the frame looks at those alone;
// switching one on must still start what its Start makes in the same pass, and one removed
// while it waits must be forgotten.
TEST(SceneFrame, ASwitchedOffComponentStartsWhatItMakesAtOnceAndIsForgottenWhenRemoved) {
    Journal journal;
    Scene scene;
    scene.time().timeScale = 0;
    GameObject& hidden = scene.Create("hidden");
    hidden.SetActive(false);
    hidden.AddComponent<Recorder>(&journal, "hidden");
    auto& spawner = scene.Create("spawner").AddComponent<Spawner>(&journal);
    spawner.enabled = false;
    GameObject& doomed = scene.Create("doomed");
    doomed.AddComponent<Recorder>(&journal, "doomed").enabled = false;
    for (int i = 0; i < 3; ++i) scene.Tick(1.0f / 60);
    scene.Remove(doomed);
    for (int i = 0; i < 2; ++i) scene.Tick(1.0f / 60);
    journal.lines.clear();
    spawner.enabled = true;
    scene.Tick(1.0f / 60);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"spawner.Start", "spawned.Awake",
                                                       "spawned.Start", "spawned.Update"}));
}

// Each Update makes a new object and removes the one it made before, which never started
// (it was made hidden): the list of waiting components shrinks below the newcomers.
class Churn : public ComponentOf<Churn> {
  public:
    explicit Churn(Journal* journal) : journal_(journal) {}
    void Update() override {
        if (previous_) scene().Remove(*previous_);
        GameObject& made = scene().Create("made" + std::to_string(count_));
        made.AddComponent<Recorder>(journal_, made.name());
        GameObject& hidden = scene().Create("hidden" + std::to_string(count_++));
        hidden.SetActive(false);
        hidden.AddComponent<Recorder>(journal_, hidden.name());
        previous_ = &hidden;
    }

  private:
    Journal* journal_;
    GameObject* previous_ = nullptr;
    int count_ = 0;
};

// Components made since the last look start in the next frame, in creation order, however
// many waiting ones went in between; one that waited before them starts once it is shown.
TEST(SceneFrame, NewcomersStartInOrderAfterRemovalsAndOldWaitersStillStart) {
    Journal journal;
    Scene scene;
    scene.time().timeScale = 0;
    GameObject& old = scene.Create("old");
    old.SetActive(false);
    old.AddComponent<Recorder>(&journal, "old");
    scene.Create("churn").AddComponent<Churn>(&journal);
    scene.Tick(1.0f / 60);
    scene.Tick(1.0f / 60);
    scene.Tick(1.0f / 60);
    old.SetActive(true);
    scene.Tick(1.0f / 60);
    auto has = [&](const std::string& line) {
        return std::find(journal.lines.begin(), journal.lines.end(), line) != journal.lines.end();
    };
    auto at = [&](const std::string& line) {
        return std::find(journal.lines.begin(), journal.lines.end(), line) - journal.lines.begin();
    };
    for (const char* started : {"made0.Start", "made1.Start", "made2.Start", "old.Start"})
        EXPECT_TRUE(has(started)) << started;
    EXPECT_LT(at("made0.Start"), at("made1.Start"));
    EXPECT_LT(at("made1.Start"), at("made2.Start"));
    // made0 and made1 started in the frames after they were made, before the old one was shown.
    EXPECT_LT(at("made1.Start"), at("old.Start"));
    for (const char* hidden : {"hidden0.Start", "hidden1.Start", "hidden2.Start"})
        EXPECT_FALSE(has(hidden)) << hidden;
}

// Hooks the scene cannot see from outside the class, or that come from a base class
// between the component and Component, are still called.
class PrivateHooks : public ComponentOf<PrivateHooks> {
  public:
    explicit PrivateHooks(Journal* journal) : journal_(journal) {}

  private:
    void Update() override { journal_->Add("private.Update"); }
    void FixedUpdate() override { journal_->Add("private.Fixed"); }
    Journal* journal_;
};

class BaseWithUpdate : public Component {
  public:
    void Update() override { journal->Add("inherited.Update"); }
    Journal* journal = nullptr;
};

class FromBase : public ComponentOf<FromBase, BaseWithUpdate> {};

TEST(SceneFrame, HooksThatAreHiddenOrInheritedAreStillCalled) {
    Journal journal;
    Scene scene;
    scene.Create("a").AddComponent<PrivateHooks>(&journal);
    scene.Create("b").AddComponent<FromBase>().journal = &journal;
    scene.Tick(0.02f);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"private.Fixed", "private.Update", "inherited.Update"}));
}

// Removes its own object in Update; the object must still exist until the frame ends.
class SelfRemover : public ComponentOf<SelfRemover> {
  public:
    void Update() override {
        scene().Remove(gameObject());
        stillThere = scene().FindWithTag("Doomed") != nullptr;
    }
    bool stillThere = false;
};

TEST(SceneLifetime, RemovalHappensAtTheEndOfTheFrameWithChildren) {
    Scene scene;
    GameObject& root = scene.Create("root");
    root.SetTag("Doomed");
    GameObject& child = scene.Create("child", &root);
    auto& remover = root.AddComponent<SelfRemover>();
    engine::ObjectRef rootRef(&root), childRef(&child);
    scene.Tick(1.0f / 60);
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(scene.FindWithTag("Doomed"), nullptr);
    EXPECT_TRUE(scene.components().empty());
    (void)remover;
}

TEST(SceneLifetime, HandlesStayEmptyWhenTheSlotIsReused) {
    Scene scene;
    GameObject& first = scene.Create("first");
    engine::ObjectRef ref(&first);
    scene.Remove(first);
    scene.Tick(1.0f / 60);
    GameObject& second = scene.Create("second");
    EXPECT_EQ(second.slot(), 0u);  // the freed slot came back...
    EXPECT_FALSE(ref);             // ...but the old handle does not see the new object
    EXPECT_EQ(engine::ObjectRef(&second).get(), &second);
}

TEST(SceneLifetime, ReloadKeepsMarkedObjectsAndRebuildsTheRest) {
    Scene scene;
    int builds = 0;
    scene.Register(0, [&](Scene& s) {
        ++builds;
        s.Create("level").SetTag("Terrain");
    });
    scene.Load(0);
    GameObject& keeper = scene.Create("keeper");
    keeper.keepOnReload = true;
    GameObject& kept_child = scene.Create("kept child", &keeper);
    engine::ObjectRef keeperRef(&keeper), childRef(&kept_child);
    engine::ObjectRef levelRef(scene.FindWithTag("Terrain"));
    scene.RequestReload(0);
    scene.Tick(1.0f / 60);
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(keeperRef);
    EXPECT_TRUE(childRef);
    EXPECT_FALSE(levelRef);
    EXPECT_EQ(scene.FindAllWithTag("Terrain").size(), 1u);
}

TEST(SceneLookups, ByTypeAndByTagFollowCreationAndRemoval) {
    Journal journal;
    Scene scene;
    GameObject& a = scene.Create("a");
    a.SetTag("Player");
    a.AddComponent<Recorder>(&journal, "a");
    GameObject& b = scene.Create("b");
    b.SetTag("Terrain");
    EXPECT_EQ(scene.FindWithTag("Player"), &a);
    EXPECT_EQ(scene.FindObjectOfType<Recorder>(), a.GetComponent<Recorder>());
    b.SetTag("Player");
    EXPECT_EQ(scene.FindAllWithTag("Player").size(), 2u);
    EXPECT_TRUE(scene.FindAllWithTag("Terrain").empty());
    a.SetActive(false);
    EXPECT_EQ(scene.FindWithTag("Player"), &b);  // hidden objects are not found by tag
    scene.Remove(a);
    scene.Tick(0);
    EXPECT_EQ(scene.FindObjectOfType<Recorder>(), nullptr);
}

template <int N>
class Marker : public ComponentOf<Marker<N>> {};

TEST(SceneLookups, GetComponentFollowsComponentsAddedAfterAnyLookUp) {
    Scene scene;
    GameObject& object = scene.Create("object");
    EXPECT_EQ(object.GetComponent<Marker<0>>(), nullptr);
    auto& zero = object.AddComponent<Marker<0>>();
    EXPECT_EQ(object.GetComponent<Marker<0>>(), &zero);
    EXPECT_EQ(object.GetComponent<Component>(), &zero);
    // More different look-ups than are remembered: the answers stay right.
    auto& one = object.AddComponent<Marker<1>>();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(object.GetComponent<Marker<0>>(), &zero);
        EXPECT_EQ(object.GetComponent<Marker<1>>(), &one);
        EXPECT_EQ(object.GetComponent<Marker<2>>(), nullptr);
        EXPECT_EQ(object.GetComponent<Marker<3>>(), nullptr);
        EXPECT_EQ(object.GetComponent<Marker<4>>(), nullptr);
        EXPECT_EQ(object.GetComponent<Marker<5>>(), nullptr);
        EXPECT_EQ(object.GetComponent<Marker<6>>(), nullptr);
        EXPECT_EQ(object.GetComponent<Marker<7>>(), nullptr);
        EXPECT_EQ(object.GetComponent<Marker<8>>(), nullptr);
        EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    }
    auto& eight = object.AddComponent<Marker<8>>();
    EXPECT_EQ(object.GetComponent<Marker<8>>(), &eight);
}

TEST(SceneLookups, LayerMasksLeaveOutNamedLayers) {
    Scene scene;
    int player = scene.LayerFromName("Player");
    int bg = scene.LayerFromName("BG");
    int mask = scene.LayerMaskExcept({"Player", "BG"});
    EXPECT_EQ(mask & (1 << player), 0);
    EXPECT_EQ(mask & (1 << bg), 0);
    EXPECT_NE(mask & 1, 0);
    EXPECT_EQ(scene.LayerName(bg), "BG");
}

}  // namespace
