/*
 * Tests the sprite animator: a set of named states with frames and curves, joined by transitions
 * whose conditions read parameters held by the animator. The fixture puts a sprite renderer and an
 * animator on one object, and tests set parameters or play a state, tick the scene, and then look
 * at the state's name and at what the renderer shows. Since sprites are told apart by name, a
 * wrong frame or a wrong set is visible at once. The last tests check the set and its curves
 * without a scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"

namespace {

using engine::AnimationSet;
using engine::AnimationState;
using engine::Animator;
using engine::Compare;
using engine::Condition;
using engine::Scene;
using engine::SpriteRef;
using engine::SpriteRenderer;
using engine::Transition;

// One tick at 60 per second. At the 10 frames per second used below, a drawing lasts 0.1 s, which
// is six ticks.
constexpr float kFrame = 1.0f / 60;

// The drawing is the same for all frames; the name is what the tests compare.
SpriteRef Frame(const std::string& name) {
    return std::make_shared<const engine::Sprite>(engine::Sprite{name, "<svg/>", {1, 1}});
}

AnimationState State(std::string name, std::vector<SpriteRef> frames, float fps, bool loop) {
    AnimationState s;
    s.name = std::move(name);
    s.frames = std::move(frames);
    s.framesPerSecond = fps;
    s.loop = loop;
    return s;
}

// A climber's set: frames named "<prefix><state><n>" so a swapped set shows in the sprite.
std::shared_ptr<AnimationSet> ClimberSet(const std::string& prefix) {
    auto set = std::make_shared<AnimationSet>();
    // Added first, which makes it the state an animator starts in.
    set->AddState(State("idle", {Frame(prefix + "idle0"), Frame(prefix + "idle1")}, 10, true));
    set->AddState(State("jump", {Frame(prefix + "jump0")}, 10, false));
    set->AddState(State("fall", {Frame(prefix + "fall0")}, 10, false));
    set->AddState(State("land", {Frame(prefix + "land0"), Frame(prefix + "land1")}, 10, false));
    // This state has no frames, so the renderer keeps the sprite it had. Its length comes from the
    // curves, whose last key is at 1 s.
    AnimationState spin = State("spin", {}, 0, true);
    // Curve keys are {time in seconds, value}, so this one turns a full circle in one second.
    spin.angle = {{0, 0}, {1, 360}};
    spin.scaleX = {{0, 1}, {0.5f, 2}, {1, 1}};
    spin.glow = {{0, 1}, {1, 2}};
    set->AddState(spin);
    // The fields are source, target, conditions and, last, whether to wait until the source state
    // has finished.
    set->AddTransition({"idle", "jump", {Condition::Bool("Jump", true)}, false});
    set->AddTransition({"jump", "fall", {Condition::Number("VelocityY", Compare::kLess, 0)}});
    set->AddTransition({"idle", "fall", {Condition::Number("Speed", Compare::kGreater, 3)}});
    set->AddTransition({"fall", "land", {Condition::Bool("Grounded", true)}});
    // No conditions, but it waits for the end: "land" plays its two frames, 0.2 s in all, and then
    // leaves.
    set->AddTransition({"land", "idle", {}, true});
    // An empty source name means that the transition applies from any state.
    set->AddTransition({"", "spin", {Condition::Number("Mode", Compare::kEquals, 2)}});
    set->AddTransition({"spin", "idle", {Condition::Number("Mode", Compare::kEquals, 1)}});
    return set;
}

class RenderAnimatorTest : public testing::Test {
  protected:
    // Both components sit on the same object, which is how the animator comes to drive this
    // renderer. The pointers stay usable because the scene is a member and lives as long as the
    // fixture.
    RenderAnimatorTest() {
        auto& object = scene.Create("climber");
        renderer = &object.AddComponent<SpriteRenderer>();
        animator = &object.AddComponent<Animator>(ClimberSet(""));
    }
    void Ticks(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) scene.Tick(dt);
    }
    // Gives "" for a renderer without a sprite, so the tests can compare names without checking
    // for null.
    std::string SpriteName() const { return renderer->sprite ? renderer->sprite->name : ""; }

    Scene scene;
    SpriteRenderer* renderer;
    Animator* animator;
};

// One table row: setup runs on a fresh animator, then the ticks pass, then state and sprite are
// compared. The label becomes part of the test's name, so it must be unique and use only letters,
// digits and underscores.
struct Case {
    const char* label;
    std::function<void(Animator&)> setup;
    int ticks;
    const char* state;
    const char* sprite;
};

class RenderAnimatorCase : public RenderAnimatorTest, public testing::WithParamInterface<Case> {};

TEST_P(RenderAnimatorCase, EndsInTheExpectedStateAndFrame) {
    const Case& c = GetParam();
    c.setup(*animator);
    Ticks(c.ticks);
    EXPECT_EQ(animator->currentState(), c.state);
    EXPECT_EQ(SpriteName(), c.sprite);
}

void Nothing(Animator&) {}

// Seven ticks are about 0.117 s, just past the first drawing; thirteen are about 0.217 s, past
// both, so "idle" is back at its first and "land" has finished. The extra tick keeps rounding at
// exactly 0.1 s or 0.2 s from deciding the result.
INSTANTIATE_TEST_SUITE_P(
    Table, RenderAnimatorCase,
    testing::Values(
        Case{"starts_in_the_first_state_before_any_update", Nothing, 0, "idle", "idle0"},
        Case{"advances_frames_by_time", Nothing, 7, "idle", "idle1"},
        Case{"loops_frames", Nothing, 13, "idle", "idle0"},
        Case{"bool_true_takes_the_transition", [](Animator& a) { a.SetBool("Jump", true); }, 1,
             "jump", "jump0"},
        Case{"bool_false_does_not", [](Animator& a) { a.SetBool("Jump", false); }, 3, "idle",
             "idle0"},
        Case{"unknown_parameter_reads_false", Nothing, 1, "idle", "idle0"},
        Case{"number_less",
             [](Animator& a) {
                 // Play enters "jump" directly, so the case tests the step to "fall" without
                 // relying on the one before it.
                 a.Play("jump");
                 a.SetFloat("VelocityY", -0.5f);
             },
             1, "fall", "fall0"},
        Case{"number_less_is_strict",
             [](Animator& a) {
                 // 0 is not less than 0, so the state has to hold at the boundary.
                 a.Play("jump");
                 a.SetFloat("VelocityY", 0);
             },
             1, "jump", "jump0"},
        Case{"number_greater", [](Animator& a) { a.SetFloat("Speed", 3.5f); }, 1, "fall", "fall0"},
        Case{"number_greater_is_strict", [](Animator& a) { a.SetFloat("Speed", 3); }, 1, "idle",
             "idle0"},
        Case{"integer_equals_from_any_state",
             [](Animator& a) {
                 // Starts away from "idle" to show that the source does not matter. The expected
                 // sprite is still jump0, because "spin" brings no frames of its own.
                 a.Play("jump");
                 a.SetInteger("Mode", 2);
             },
             1, "spin", "jump0"},
        Case{"integer_not_equal", [](Animator& a) { a.SetInteger("Mode", 1); }, 1, "idle", "idle0"},
        Case{"after_finished_waits_for_the_end", [](Animator& a) { a.Play("land"); }, 8, "land",
             "land1"},
        Case{"after_finished_then_goes", [](Animator& a) { a.Play("land"); }, 13, "idle", "idle0"},
        Case{"one_transition_per_update",
             [](Animator& a) {
                 // Both steps, idle to jump and jump to fall, have their conditions met, yet one
                 // tick may take only the first.
                 a.SetBool("Jump", true);
                 a.SetFloat("VelocityY", -1);
             },
             1, "jump", "jump0"},
        Case{"chained_transitions_over_frames",
             [](Animator& a) {
                 // With all conditions met from the start, three ticks go idle to jump, jump to
                 // fall and fall to land, one step each.
                 a.SetBool("Jump", true);
                 a.SetFloat("VelocityY", -1);
                 a.SetBool("Grounded", true);
             },
             3, "land", "land0"},
        Case{"play_shows_the_state_at_once", [](Animator& a) { a.Play("fall"); }, 0, "fall",
             "fall0"},
        Case{"play_unknown_keeps_the_state",
             [](Animator& a) {
                 // Mutes the log for the unknown name. SetLogSink returns the sink it replaces,
                 // which has to be put back for the tests that follow.
                 auto previous = engine::SetLogSink([](engine::LogLevel, std::string_view) {});
                 EXPECT_FALSE(a.Play("swim"));
                 engine::SetLogSink(previous);
             },
             1, "idle", "idle0"}),
    [](const testing::TestParamInfo<Case>& p) { return std::string(p.param.label); });

TEST_F(RenderAnimatorTest, ParametersKeepTheirValuesAndTypes) {
    animator->SetBool("Grounded", true);
    animator->SetInteger("Lives", 3);
    animator->SetFloat("VelocityY", -2.5f);
    animator->SetBool("Grounded", false);
    EXPECT_FALSE(animator->GetBool("Grounded"));
    EXPECT_EQ(animator->GetInteger("Lives"), 3);
    EXPECT_FLOAT_EQ(animator->GetFloat("VelocityY"), -2.5f);
    // A parameter that was never set reads as false or 0 instead of failing, so conditions can
    // name parameters that nobody has set yet.
    EXPECT_FALSE(animator->GetBool("Missing"));
    EXPECT_EQ(animator->GetInteger("Missing"), 0);
}

TEST_F(RenderAnimatorTest, SwappingTheSetKeepsParametersAndTheStateByName) {
    animator->Play("jump");
    // A positive value keeps "jump" from moving on to "fall" during the tick.
    animator->SetFloat("VelocityY", 1);
    Ticks(1);
    animator->SetController(ClimberSet("b_"));
    // Same state, the new set's drawing, without waiting for an update.
    EXPECT_EQ(animator->currentState(), "jump");
    EXPECT_EQ(SpriteName(), "b_jump0");
    EXPECT_FLOAT_EQ(animator->GetFloat("VelocityY"), 1);
    // The new set's conditions must read the parameter the animator already had, or this change
    // would not lead to "fall".
    animator->SetFloat("VelocityY", -1);
    Ticks(1);
    EXPECT_EQ(animator->currentState(), "fall");
    EXPECT_EQ(SpriteName(), "b_fall0");

    // A set without the current state starts from its own first state.
    auto other = std::make_shared<AnimationSet>();
    other->AddState(State("sit", {Frame("sit0")}, 10, true));
    animator->SetController(other);
    EXPECT_EQ(animator->currentState(), "sit");
    EXPECT_EQ(SpriteName(), "sit0");
    // Kept even though this set has no condition that reads it.
    EXPECT_FLOAT_EQ(animator->GetFloat("VelocityY"), -1);
}

TEST_F(RenderAnimatorTest, ClearingTheSetLeavesTheSpriteAndStopsAnimating) {
    animator->Play("spin");
    // A quarter second into "spin" the horizontal scale is 1.5. Being different from the normal 1,
    // it shows below that clearing the set leaves the renderer alone rather than resetting it.
    Ticks(1, 0.25f);
    // Set by hand, so any later write by the animator would show.
    renderer->sprite = Frame("held");
    engine::Vec2 scale = renderer->drawScale;
    animator->SetController(nullptr);
    Ticks(10);
    EXPECT_EQ(animator->currentState(), "");
    EXPECT_EQ(SpriteName(), "held");
    EXPECT_EQ(renderer->drawScale, scale);
    // Parameters survive having no set at all.
    animator->SetBool("Jump", true);
    animator->SetController(ClimberSet(""));
    Ticks(1);
    // The new set starts in "idle", and the value set while there was no set takes it to "jump" in
    // the first tick.
    EXPECT_EQ(animator->currentState(), "jump");
}

TEST_F(RenderAnimatorTest, CurvesDriveDrawScaleAngleAndGlowThenLetGo) {
    // The colour is not white and not opaque, so the test can tell that glow multiplies red and
    // blue but leaves alpha alone.
    renderer->color = {0.4f, 0.5f, 0.6f, 0.8f};
    animator->Play("spin");
    // At 0.25 s the angle is a quarter of 360, which is 90; the scale is halfway from 1 to 2,
    // which is 1.5; and the glow is a quarter of the way from 1 to 2, which is 1.25.
    Ticks(1, 0.25f);
    EXPECT_NEAR(renderer->drawAngle, 90, 1e-3f);
    EXPECT_NEAR(renderer->drawScale.x, 1.5f, 1e-4f);
    EXPECT_FLOAT_EQ(renderer->drawScale.y, 1);
    EXPECT_NEAR(renderer->color.r, 0.4f * 1.25f, 1e-5f);
    EXPECT_NEAR(renderer->color.b, 0.6f * 1.25f, 1e-5f);
    EXPECT_FLOAT_EQ(renderer->color.a, 0.8f);
    // A looping curve wraps with its state.
    Ticks(4, 0.25f);
    // Four more quarter seconds bring the state to 1.25 s, which wraps to 0.25 s and so to the
    // same angle.
    EXPECT_NEAR(renderer->drawAngle, 90, 1e-3f);

    animator->SetInteger("Mode", 1);
    Ticks(1);
    EXPECT_EQ(animator->currentState(), "idle");
    EXPECT_FLOAT_EQ(renderer->drawAngle, 0);
    EXPECT_EQ(renderer->drawScale, (engine::Vec2{1, 1}));
    // Compared exactly: the glow must not build up in the colour from tick to tick, and the
    // original has to return once a state without curves is entered.
    EXPECT_EQ(renderer->color, (engine::Color{0.4f, 0.5f, 0.6f, 0.8f}));
}

TEST_F(RenderAnimatorTest, TimeScaleAndSpeedScaleTheClock) {
    // With scene time stopped, thirty ticks that would otherwise last half a second must not move
    // the frame.
    scene.time().timeScale = 0;
    Ticks(30);
    EXPECT_EQ(SpriteName(), "idle0");
    scene.time().timeScale = 1;
    animator->speed = 2;
    Ticks(4);  // 4/60 s at double speed passes the 0.1 s frame
    EXPECT_EQ(SpriteName(), "idle1");
}

TEST_F(RenderAnimatorTest, TemplateCopiesAnimateTheirOwnRenderer) {
    auto& prototype = scene.CreateTemplate("climber");
    auto& ownRenderer = prototype.AddComponent<SpriteRenderer>();
    prototype.AddComponent<Animator>(ClimberSet("t_"));
    auto& copy = scene.Instantiate(prototype, {0, 0, 0});
    // Play on the copy must reach the copy's renderer. An animator still tied to the template's
    // renderer would draw there instead.
    copy.GetComponent<Animator>()->Play("fall");
    EXPECT_EQ(copy.GetComponent<SpriteRenderer>()->sprite->name, "t_fall0");
    // The template itself shows no sprite, neither from its own animator nor from the copy's.
    EXPECT_FALSE(ownRenderer.sprite);
}

// Conditions are read by where their parameter sits in the animator's list, worked out when
// the set is taken; a set that changes afterwards, or one with many conditions, must still
// have each condition read its own parameter.
TEST_F(RenderAnimatorTest, EachConditionReadsItsOwnParameterHoweverTheSetCameToBe) {
    // Parameters the animator had before, in another order than the new set reads them.
    animator->SetFloat("Mode", 1);
    animator->SetBool("Late", false);
    // Twenty transitions out of one state, each with its own parameter, so a condition reading a
    // neighbour's value would end in the wrong state.
    auto many = std::make_shared<AnimationSet>();
    many->AddState(State("rest", {Frame("rest0")}, 10, true));
    for (int i = 0; i < 20; ++i) {
        const std::string name = "p" + std::to_string(i);
        many->AddState(State(name, {Frame(name)}, 10, true));
        many->AddTransition({"rest", name, {Condition::Bool(name, true)}});
    }
    animator->SetController(many);
    // One flag near the end of the list is set, and only "p17" may answer to it.
    animator->SetBool("p17", true);
    Ticks(1);
    EXPECT_EQ(animator->currentState(), "p17");

    // A transition added to the set after the animator took it, on a parameter it never
    // had: the earlier conditions keep their parameters and the new one reads its own.
    auto growing = ClimberSet("");
    // "p17" is unknown to this set, so the animator falls back to the first state, "idle", until
    // Play moves it.
    animator->SetController(growing);
    growing->AddState(State("late", {Frame("late0")}, 10, true));
    growing->AddTransition({"", "late", {Condition::Bool("Late", true)}});
    growing->AddTransition({"", "idle", {Condition::Bool("Early", true)}});
    // Leaves "idle" first, so that ending there again proves the "Early" transition was taken.
    animator->Play("jump");
    animator->SetBool("Early", true);
    Ticks(1);
    EXPECT_EQ(animator->currentState(), "idle");
    // Turned off so that "Late" is the only one of the two added conditions that holds in the next
    // tick.
    animator->SetBool("Early", false);
    animator->SetBool("Late", true);
    Ticks(1);
    EXPECT_EQ(animator->currentState(), "late");
    EXPECT_EQ(SpriteName(), "late0");
}

TEST(RenderAnimationSet, TransitionsToUnknownStatesAreRefused) {
    auto previous = engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    AnimationSet set;
    set.AddState(State("idle", {}, 10, true));
    EXPECT_FALSE(set.AddTransition({"idle", "swim", {}}));
    EXPECT_FALSE(set.AddTransition({"swim", "idle", {}}));
    // An empty source stands for any state and is not an unknown name, so it is accepted.
    EXPECT_TRUE(set.AddTransition({"", "idle", {}}));
    // The two refused transitions left nothing behind in the set.
    EXPECT_EQ(set.links().size(), 1u);
    engine::SetLogSink(previous);
}

TEST(RenderAnimationSet, CurvesInterpolateAndHoldTheirEnds) {
    // Keys are sorted by time, giving (0,0), (1,10), (2,0). Halfway along either slope the value
    // is 5; before the first and after the last key it stays at that key's value, here 0.
    engine::Curve curve{{1, 10}, {0, 0}, {2, 0}};  // out of order on purpose
    EXPECT_FLOAT_EQ(curve.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 5);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 5);
    EXPECT_FLOAT_EQ(curve.Evaluate(9), 0);
    // The duration is the time of the last key in sorted order, 2, and not that of the key given
    // first.
    EXPECT_FLOAT_EQ(curve.duration(), 2);
}

}  // namespace
