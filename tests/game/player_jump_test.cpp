/*
 * Tests the character's jumps: the normal one, the perfect one soon after it, the conditions that
 * block a tap, the kennen launch and the rounded numbers given to the animator. JumpWorld puts the
 * character on a platform without gravity, so a velocity set by a test changes only through the
 * code under test. Most tests build that world, set a velocity or a counter, run one frame and
 * read the body and animator. Input has to be fed before the Tick that should see it, and frames
 * are the clock: 60 of them make a second.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/ui_element.h"
#include "tests/game/player_fixture.h"

namespace player_test {
namespace {

// A whole number that a float holds exactly, which lets the blocker test compare speeds with ==.
constexpr float kJumpSpeed = 12;

// A character in a live run, standing on a platform, held still by zero gravity so that a
// test decides its velocity.
class JumpWorld : public PlayerWorld {
  public:
    // The character stays in the menu while it settles and enters the run last, so a test starts
    // with a live run and the ground already found. The platform is 40 wide, so slow sideways
    // movement cannot carry the character off it.
    void Build(bool device = false) {
        UseDevice(device);
        AddPlatform(0, 0, 40);
        AddPlayer({0, StandingY(0), 0}, 1, 0);
        player->jumpSpeed = kJumpSpeed;
        Tick(3);  // settles, and finds the ground
        player->inMenu = false;
    }

    // Back onto the platform, velocity untouched: the ground check finds it again.
    void Pin() { character().transform().SetPosition({0, StandingY(0), 0}); }

    void TapFrame() {
        input().KeyTap();
        Tick();
    }

    // Frames after a tap jump, held on the platform, until the frame of the next tap.
    void HoldOnPlatform(int frames) {
        // At 12 units a second the character rises 0.2 in a frame, so it is put back before every
        // Tick. The last Pin makes the tap frame start on the platform too, even when frames is 0.
        for (int i = 0; i < frames; ++i) {
            Pin();
            Tick();
        }
        Pin();
    }
};

class PlayerJumping : public ::testing::Test, public JumpWorld {};

TEST_F(PlayerJumping, TheFirstJumpAfterSetUpIsNormal) {
    Build();
    // A t of 1 lies past the half second in which the window cases below expect a perfect jump.
    EXPECT_FLOAT_EQ(probe().t(), 1);
    // A normal jump replaces the velocity: the result is (0, 12), where adding would give (2, 15).
    body->SetVelocity({2, 3});

    TapFrame();

    EXPECT_FLOAT_EQ(body->velocity().x, 0);
    EXPECT_FLOAT_EQ(body->velocity().y, kJumpSpeed);
    EXPECT_FALSE(animator->GetBool("Parry"));
    EXPECT_EQ(player->playerAudio->clip, player->jumpAudio);
}

struct WindowCase {
    int framesLater;  // at 60 frames a second
    bool perfect;
};

class PlayerPerfectWindow : public ::testing::TestWithParam<WindowCase>, public JumpWorld {};

// The velocity set just before the second tap separates the two outcomes. A perfect jump adds to
// (1, 5) and gives (1, 17); a normal one overwrites it with (0, 12).
TEST_P(PlayerPerfectWindow, ASecondTapSoonAfterAJumpBeganAddsAFullJump) {
    const WindowCase& c = GetParam();
    Build();
    engine::GameObject& mark = scene.CreateTemplate("JourneyFloor");
    mark.SetTag("FloorMark");
    player->journeyFloor = &mark;
    TapFrame();
    // The tap runs a frame of its own, hence the minus one: for 30, 29 held frames and the tap
    // make 0.5 s.
    HoldOnPlatform(c.framesLater - 1);
    body->SetVelocity({1, 5});

    TapFrame();

    if (c.perfect) {
        EXPECT_FLOAT_EQ(body->velocity().x, 1);
        EXPECT_FLOAT_EQ(body->velocity().y, 5 + kJumpSpeed);
        EXPECT_TRUE(animator->GetBool("Parry"));
        EXPECT_EQ(animator->currentState(), "Anticipation Nimbus");
        EXPECT_EQ(player->playerAudio->clip, player->parryAudio);
        ASSERT_EQ(scene.FindAllWithTag("FloorMark").size(), 1u);
        // At 17 units a second the character moves about 0.28 in one frame, which the tolerance of
        // 0.3 covers.
        EXPECT_NEAR(scene.FindAllWithTag("FloorMark")[0]->transform().position().y,
                    character().transform().position().y - 0.5f, 0.3f);
    } else {
        EXPECT_FLOAT_EQ(body->velocity().x, 0);
        EXPECT_FLOAT_EQ(body->velocity().y, kJumpSpeed);
        EXPECT_FALSE(animator->GetBool("Parry"));
        EXPECT_TRUE(scene.FindAllWithTag("FloorMark").empty());
    }
}

// The frame count becomes the test's name, as in 18Frames, so no two rows may share one.
INSTANTIATE_TEST_SUITE_P(SecondsAfterTheJump, PlayerPerfectWindow,
                         testing::Values(WindowCase{1, true},     // at once, feet still down
                                         WindowCase{18, true},    // 0.3 s
                                         WindowCase{29, true},    // just inside 0.5 s
                                         WindowCase{30, false},   // 0.5 s
                                         WindowCase{40, false}),  // 0.67 s
                         [](const testing::TestParamInfo<WindowCase>& row) {
                             return std::to_string(row.param.framesLater) + "Frames";
                         });

TEST_F(PlayerJumping, PerfectJumpsChainWhileTheFirstJumpKeepsCounting) {
    Build();
    TapFrame();
    // The taps fall 21, 42 and 63 frames after the first jump. At 42 frames that jump is 0.7 s
    // old, yet the tap still counts as perfect, so the window runs from the latest jump and not
    // from the first.
    for (int chain = 0; chain < 3; ++chain) {
        HoldOnPlatform(20);  // 0.33 s after the jump before
        // From rest, a perfect jump and a normal one both give 12, so the Parry flag is checked as
        // well.
        body->SetVelocity({0, 0});
        TapFrame();
        EXPECT_FLOAT_EQ(body->velocity().y, kJumpSpeed) << "perfect jump " << chain;
        EXPECT_TRUE(animator->GetBool("Parry"));
    }
}

TEST_F(PlayerJumping, TheEndOfAJumpLeavesTheGroundAndArmsTheIceKickAgain) {
    Build();
    TapFrame();
    EXPECT_TRUE(player->isGrounded);  // the feet are still on the platform
    // Nothing pins the character here. It rises about 9 units in these frames, out of reach of the
    // platform, so the ground is not found again.
    Tick(45);                         // 0.7 s of counting and a frame
    EXPECT_FALSE(player->isGrounded);
    EXPECT_FALSE(player->isIce);
    EXPECT_TRUE(probe().inertia());
    EXPECT_GE(probe().t(), 0.7f);
}

// kEditorFinger also puts the finger on the button, but with the device setting off, and there the
// tap is expected to jump.
enum class Blocker { kNone, kPaused, kInTheAir, kInTheMenu, kFingerOnButton, kEditorFinger };

struct BlockCase {
    const char* name;
    Blocker blocker;
    bool jumps;
};

class PlayerTapBlockers : public ::testing::TestWithParam<BlockCase>, public JumpWorld {};

TEST_P(PlayerTapBlockers, ATapJumpsOnlyOnTheGroundInALiveUnpausedRunAndOffTheButtons) {
    const BlockCase& c = GetParam();
    const bool device = c.blocker != Blocker::kEditorFinger;
    Build(device);
    engine::GameObject& button = Make("Button");
    auto& element = button.AddComponent<engine::UiElement>();
    element.SetSize({400, 400});
    button.AddComponent<engine::Image>();
    // The middle of the 1080 by 1920 screen that PlayerWorld sets. The other point lies 440 to the
    // side, well outside a button 400 wide around that middle.
    const engine::Vec2 onButton{540, 960};
    const engine::Vec2 offButton{100, 100};

    switch (c.blocker) {
        case Blocker::kPaused:
            scene.time().timeScale = 0;
            break;
        // Both steps are needed: the flag is still set from Build, and on the platform the ground
        // check would set it again.
        case Blocker::kInTheAir:
            player->isGrounded = false;
            character().transform().SetPosition({0, 30, 0});
            break;
        case Blocker::kInTheMenu:
            player->inMenu = true;
            break;
        default:
            break;
    }
    const bool fingerOnButton =
        c.blocker == Blocker::kFingerOnButton || c.blocker == Blocker::kEditorFinger;
    // A touch and not KeyTap, because only a touch has a position that can be on or off the
    // button.
    input().TouchBegin(0, fingerOnButton ? onButton : offButton);
    Tick();

    // With mass 1 and no gravity the speed is either exactly 12 or still 0.
    EXPECT_EQ(body->velocity().y == kJumpSpeed, c.jumps);
}

INSTANTIATE_TEST_SUITE_P(
    Taps, PlayerTapBlockers,
    testing::Values(BlockCase{"Plain", Blocker::kNone, true},
                    BlockCase{"Paused", Blocker::kPaused, false},
                    BlockCase{"InTheAir", Blocker::kInTheAir, false},
                    BlockCase{"InTheMenu", Blocker::kInTheMenu, false},
                    BlockCase{"FingerOnAButton", Blocker::kFingerOnButton, false},
                    BlockCase{"EditorIgnoresTheButtons", Blocker::kEditorFinger, true}),
    [](const testing::TestParamInfo<BlockCase>& row) { return row.param.name; });

class PlayerThunderJump : public PlayerJumping {
  protected:
    // Looks and counter sprites are set up whether or not the cape is worn, so capeWorn alone
    // separates the two cases. The counter starts inactive, so finding it active shows that the
    // launch code ran. The velocity comes after the Tick, so the tested frame starts with exactly
    // (3, -4).
    void BuildKennen(bool kennen) {
        Build();
        character().transform().SetPosition({0, 20, 0});  // in mid-air
        body->mass = 2;
        player->capeWorn[game::Cape::kennen] = kennen;
        player->capeLooks[game::Cape::kennen] = TestSprite("kennenCape");
        player->capeAnimators[game::Cape::kennen] = TestAnimations();
        for (int i = 0; i < 4; ++i)
            player->kennenCounter[i] = TestSprite("count" + std::to_string(i));
        engine::GameObject& counter = Make("KennenCounter");
        counterImage = &counter.AddComponent<engine::Image>();
        counter.SetActive(false);
        player->kennenCounterObject = &counter;
        engine::GameObject& spark = scene.CreateTemplate("KennenParticle");
        spark.SetTag("Spark");
        player->kennenParticle = &spark;
        Tick();
        body->SetVelocity({3, -4});
    }

    engine::Image* counterImage = nullptr;
};

TEST_F(PlayerThunderJump, TheThirdOrbLaunchesFromStillnessAndResetsTheCounter) {
    BuildKennen(true);
    player->kennenBoostCount = 3;

    Tick();

    EXPECT_FLOAT_EQ(body->velocity().x, 0);
    // The launch is 30 over a mass of 2, so 15. Added to the fall of 4 it would be 11, so the fall
    // is cancelled first.
    EXPECT_FLOAT_EQ(body->velocity().y, 30.0f / 2);
    EXPECT_EQ(player->kennenBoostCount, 0);
    EXPECT_TRUE(player->kennenCounterObject->activeSelf());
    // The picture shows three while the count is already 0; it catches up on the next frame.
    EXPECT_EQ(counterImage->sprite, player->kennenCounter[3]);
    EXPECT_TRUE(animator->GetBool("BoostJump"));
    ASSERT_EQ(scene.FindAllWithTag("Spark").size(), 1u);
    EXPECT_EQ(scene.FindAllWithTag("Spark")[0]->transform().parent(), &character());

    Tick();
    EXPECT_EQ(counterImage->sprite, player->kennenCounter[0]);

    Tick(55);  // 0.9 s
    EXPECT_FALSE(animator->GetBool("BoostJump"));
    EXPECT_TRUE(scene.FindAllWithTag("Spark").empty());
    EXPECT_EQ(sprite->sprite, player->capeLooks[game::Cape::kennen]);
    EXPECT_EQ(animator->controller(), player->capeAnimators[game::Cape::kennen]);
}

TEST_F(PlayerThunderJump, WithoutTheKennenCapeNothingHappens) {
    BuildKennen(false);
    player->kennenBoostCount = 3;

    Tick();

    // The count is kept, not spent, and the fall goes on unchanged.
    EXPECT_EQ(player->kennenBoostCount, 3);
    EXPECT_FALSE(player->kennenCounterObject->activeSelf());
    EXPECT_FLOAT_EQ(body->velocity().y, -4);
    EXPECT_TRUE(scene.FindAllWithTag("Spark").empty());
}

// Two orbs in one frame can carry the count past three; the jump must not be lost for
// the rest of the run.
class PlayerThunderCharge : public PlayerThunderJump, public ::testing::WithParamInterface<int> {};

// The parameter comes through WithParamInterface, as the base fixture is already a googletest
// Test. Only pictures 0 to 3 exist, so counts of 4 and 5 must show the last one. The surplus is
// dropped: 5 leaves 0, not 2.
TEST_P(PlayerThunderCharge, ACountOfThreeOrMoreFiresAndStartsAgainFromNothing) {
    BuildKennen(true);
    player->kennenBoostCount = GetParam();

    Tick();

    EXPECT_EQ(counterImage->sprite, player->kennenCounter[3]);
    EXPECT_EQ(player->kennenBoostCount, 0);
    EXPECT_FLOAT_EQ(body->velocity().y, 30.0f / 2);
    EXPECT_TRUE(animator->GetBool("BoostJump"));
    Tick();
    EXPECT_EQ(counterImage->sprite, player->kennenCounter[0]);
}

INSTANTIATE_TEST_SUITE_P(Counts, PlayerThunderCharge, ::testing::Values(3, 4, 5),
                         [](const testing::TestParamInfo<int>& row) {
                             return "Count" + std::to_string(row.param);
                         });

struct NumberCase {
    float tilt;
    float verticalSpeed;
    int xPos;
    int yPos;
};

class PlayerAnimationNumbers : public ::testing::TestWithParam<NumberCase>, public JumpWorld {};

// In mid-air and without gravity, the vertical speed given here is the one the frame starts with.
TEST_P(PlayerAnimationNumbers, RoundHalvesToTheEvenNeighbour) {
    const NumberCase& c = GetParam();
    Build();
    character().transform().SetPosition({0, 20, 0});
    input().SetTilt(c.tilt);
    body->SetVelocity({0, c.verticalSpeed});
    Tick();
    EXPECT_EQ(animator->GetInteger("xPos"), c.xPos);
    EXPECT_EQ(animator->GetInteger("yPos"), c.yPos);
}

INSTANTIATE_TEST_SUITE_P(Inputs, PlayerAnimationNumbers,
                         testing::Values(NumberCase{-0.05f, 0, 0, 0}, NumberCase{0.25f, 0, 2, 0},
                                         NumberCase{-0.25f, 0, -2, 0}, NumberCase{0.75f, 0, 8, 0},
                                         NumberCase{0.04f, 2.5f, 0, 3}, NumberCase{0, -2.5f, 0, -2},
                                         NumberCase{0, -7.6f, 0, -8}));

}  // namespace
}  // namespace player_test
