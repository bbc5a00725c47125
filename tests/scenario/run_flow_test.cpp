/*
 * Drives a launched game frame by frame from the start screen through the first jump, pausing,
 * death, revival and the reload after a run, and checks what the player would see at those points.
 * Tests call Launch, bring the game to a stage with helpers such as ReachFirstTap, StartRun and
 * IdleUntilDeath, then press buttons by name and read back menus, time scale, positions, volumes
 * and star counts. State that must outlive a run is checked by dropping the fixture's game_ and
 * launching again, after which references into the old game must not be used. Helpers that assert
 * return void and are wrapped in ASSERT_NO_FATAL_FAILURE, because a fatal failure leaves only the
 * function it occurs in. Frame counts assume 60 frames to a second.
 */
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/render_backend.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_element.h"
#include "game/menus/menu_tuning.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

// The sum of the fade's steps: 0.01 * (0 + 1 + ... + 24) = 0.01 * 300 = 3. The sprite's alpha
// really reaches this value, so comparisons against 1 would end the fade too early.
constexpr float kFullAlpha = 3;

// The object must carry a SpriteRenderer; the component is dereferenced without a check.
float AlphaOf(const engine::ObjectRef& platform) {
    return platform->GetComponent<engine::SpriteRenderer>()->color.a;
}

using RunFlow = ScenarioTest;

// Walks one start from launch to jump in three phases: the state before Play, a per-frame
// recording of the camera descent and platform fade, and the first frames after the tap. The
// phases share one game, so each relies on the state the previous one left.
TEST_F(RunFlow, PlayLeadsThroughTheStartSequenceToTheFirstJump) {
    Game& game = Launch();
    game.Frame();
    game::MenuManager& menu = game.menu();
    game::PlayerController& player = game.player();
    ASSERT_TRUE(game.Pressable("Play"));
    EXPECT_TRUE(game.Shown("Title"));
    EXPECT_FALSE(game.Shown("PlayMenu"));
    EXPECT_FLOAT_EQ(AlphaOf(menu.plat1), 0);
    // Fatal, because the checks on a falling camera below would say nothing if it started level
    // with the character or under it.
    ASSERT_GT(game.camera().position().y, player.transform().position().y)
        << "the descent needs the camera above the character";

    ASSERT_TRUE(game.Press("Play"));
    EXPECT_TRUE(game.Shown("PlayMenu"));
    EXPECT_FALSE(game.Shown("Title"));
    EXPECT_TRUE(menu.shadow->transform().GetChild(0)->activeSelf());
    EXPECT_TRUE(player.inMenu);

    // These variables collect what happens between the press of Play and the moment the tap is
    // accepted. The end state alone could not show a camera that bounced or a Play button that
    // flashed up in the middle of the fade.
    float lastCameraY = game.camera().position().y;
    bool cameraRose = false;
    bool playShownDuringFade = false;
    int risingFrames = 0;
    bool fadeDone = false;
    bool alphasApart = false;
    // Matches the alpha of 0 checked before the press, so the first frame that adds something
    // counts as rising.
    float lastAlpha = 0;
    // The predicate is both recorder and stop condition: it samples the frame first and only then
    // reports whether the tap is accepted, so the last frame is recorded too.
    ASSERT_TRUE(game.FramesUntil(
        [&] {
            float y = game.camera().position().y;
            // The small margin keeps float noise in the camera position from counting as a rise.
            cameraRose |= y > lastCameraY + 1e-5f;
            lastCameraY = y;
            float first = AlphaOf(menu.plat1);
            float second = AlphaOf(menu.plat2);
            alphasApart |= first != second;
            // fadeDone still holds the previous frame's answer here, so the frame that reaches
            // full alpha is counted. Updating it before this test would lose that frame and give
            // 23 instead of 24.
            if (first > lastAlpha && !fadeDone) {
                ++risingFrames;
                playShownDuringFade |= game.Shown("Play");
            }
            // Latches once both platforms are full. It goes by the two alphas together, so one
            // platform finishing early would not end the count.
            fadeDone |= first >= kFullAlpha && second >= kFullAlpha;
            lastAlpha = first;
            return game.Pressable("TapToJump");
        },
        Game::kRunStartLimit));

    EXPECT_FALSE(cameraRose);
    const float playerY = player.transform().position().y;
    // Together with the next check this puts the final camera height in a band: below the
    // character, but by less than 0.1 plus a tolerance of 0.001. With the character at y = 2, the
    // camera must stop between 1.899 and 2.
    EXPECT_LT(lastCameraY, playerY);
    EXPECT_GT(lastCameraY, playerY - 0.1f - 1e-3f) << "the descent aims just below the character";
    EXPECT_FALSE(playShownDuringFade);
    EXPECT_FALSE(alphasApart);
    // The alpha steps are 0, 0.01, 0.02, ...: 25 fade frames from transparent, the first
    // of which adds nothing.
    EXPECT_TRUE(fadeDone);
    EXPECT_EQ(risingFrames, 24);
    EXPECT_NEAR(AlphaOf(menu.plat1), kFullAlpha, 1e-4f);
    EXPECT_TRUE(game.Shown("Points"));
    EXPECT_TRUE(game.Pressable("Pause"));
    EXPECT_TRUE(game.Shown("Stars"));
    EXPECT_FALSE(game.Shown("Play"));
    EXPECT_FLOAT_EQ(game.shadow().shadowSpeed, 0);
    EXPECT_TRUE(player.inMenu);
    // Waiting for the tap changes nothing: no generation, no Shadow.
    const size_t platforms = game.scene().FindAllWithTag("Terrain").size();
    game.Frames(60);
    EXPECT_EQ(game.scene().FindAllWithTag("Terrain").size(), platforms);
    EXPECT_FLOAT_EQ(game.shadow().shadowSpeed, 0);
    // Alphas past 1 are held, not clamped.
    EXPECT_NEAR(AlphaOf(menu.plat1), kFullAlpha, 1e-4f);
    EXPECT_NEAR(AlphaOf(menu.plat2), kFullAlpha, 1e-4f);

    // Has to be read before the press, since the press runs a frame in which the Shadow already
    // moves.
    const float shadowBefore = game.shadow().transform().position().y;
    ASSERT_TRUE(game.Press("TapToJump"));
    EXPECT_FALSE(player.inMenu);
    EXPECT_FALSE(game.Shown("TapToJump"));
    // The press's frame: the Shadow rises at the first speed, the character has jumped and
    // has had one physics step since.
    EXPECT_NEAR(game.shadow().transform().position().y - shadowBefore,
                game::tuning::kFirstShadowSpeed / 60, 1e-4);
    // The tolerance of 1 leaves room for what that one physics step takes off the jump speed; the
    // next check makes sure the character is still going up.
    EXPECT_NEAR(game.body().velocity().y, player.jumpSpeed, 1);
    EXPECT_GT(game.body().velocity().y, 0);
    EXPECT_FLOAT_EQ(player.speed, 6) << "the desktop build plays at the editor's speed";
    game.Frame();
    // From the end of the press's frame on the Shadow follows its rule; the character is
    // near.
    game::Shadow& shadow = game.shadow();
    // Fatal, because nearSpeed is the expected speed only while the vertical gap is smaller than
    // farDistance.
    ASSERT_LT(std::fabs(shadow.transform().position().y - player.transform().position().y),
              shadow.farDistance);
    EXPECT_FLOAT_EQ(shadow.shadowSpeed, shadow.nearSpeed);
    // Compared with the count taken before the wait for the tap: the number held still for 60 idle
    // frames and grows only once the run is on.
    EXPECT_GT(game.scene().FindAllWithTag("Terrain").size(), platforms);
}

enum class Stage { kStartScreen, kWaitingForTap, kLiveRun, kDeathScreen };
enum class Trigger { kBackKey, kAppPause };

// One row of the interruption table: where the game is, what interrupts it, and which of two
// outcomes follows. No row sets both exitDialog and paused; rows with neither expect the
// interruption to leave the menus and the clock as they were.
struct InterruptCase {
    const char* name;
    Stage stage;
    Trigger trigger;
    bool exitDialog;
    bool paused;
};
// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// InterruptCase. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const InterruptCase& c, std::ostream* out) {
    *out << c.name;
}

class RunFlowInterrupt : public ScenarioTest, public ::testing::WithParamInterface<InterruptCase> {
  protected:
    // Launches the game itself, so a test must call it before using game(). The helpers' fatal
    // failures return from here only; the caller has to wrap this call as well, or it would go on
    // with a game in the wrong stage.
    void Reach(Stage stage) {
        Game& game = Launch();
        switch (stage) {
            case Stage::kStartScreen:
                game.Frames(30);
                break;
            case Stage::kWaitingForTap:
                ASSERT_NO_FATAL_FAILURE(game.ReachFirstTap());
                break;
            case Stage::kLiveRun:
                ASSERT_NO_FATAL_FAILURE(game.StartRun());
                game.Frames(30);
                break;
            case Stage::kDeathScreen:
                ASSERT_NO_FATAL_FAILURE(game.StartRun());
                ASSERT_NO_FATAL_FAILURE(game.IdleUntilDeath());
                break;
        }
    }
};

// Applies the trigger, lets it settle for a frame, then checks three things that must agree: the
// menu shown, the time scale, and whether game time and the Shadow really move.
TEST_P(RunFlowInterrupt, PausesOnlyWhenTheRunIsLive) {
    const InterruptCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Reach(c.stage));
    // The this-> is needed: the new reference is already in scope in its own initialiser and hides
    // the fixture's method of the same name.
    Game& game = this->game();
    // Taken before the trigger because the stages differ in whether the button is visible. A pause
    // must hide it; otherwise it must be just as it was.
    const bool pauseButton = game.Shown("Pause");
    if (c.trigger == Trigger::kBackKey) {
        game.input().Back();
        game.Frame();
    } else {
        // The pause gets a frame of its own before it is lifted, so the game runs once in the
        // paused state instead of seeing both changes at once.
        game.scene().AppPaused(true);
        game.Frame();
        // Coming back to the app is not coming back to the run.
        game.scene().AppPaused(false);
    }
    game.Frame();

    EXPECT_EQ(game.Shown("ExitMenu"), c.exitDialog);
    EXPECT_EQ(game.Shown("PauseMenu"), c.paused);
    EXPECT_FLOAT_EQ(game.timeScale(), c.paused ? 0 : 1);
    EXPECT_EQ(game.Shown("Pause"), c.paused ? false : pauseButton);
    // Sampled after the interruption has settled, so the 20 frames that follow measure only the
    // state it led to.
    const float shadowY = game.shadow().transform().position().y;
    const double gameTime = game.scene().time().time;
    game.Frames(20);
    // Covers the exit dialog too: it leaves paused false, so game time must keep running behind
    // it.
    EXPECT_EQ(game.scene().time().time > gameTime, !c.paused);
    if (c.paused) {
        // Exact equality is intended: with time stopped the position should not be touched, not
        // even by a rounding error.
        EXPECT_EQ(game.shadow().transform().position().y, shadowY) << "time must stand still";
    }
    if (c.exitDialog) {
        ASSERT_TRUE(game.Press("No"));
        EXPECT_FALSE(game.Shown("ExitMenu"));
        EXPECT_FLOAT_EQ(game.timeScale(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    RunFlowStages, RunFlowInterrupt,
    ::testing::Values(
        InterruptCase{"BackOnStartScreen", Stage::kStartScreen, Trigger::kBackKey, true, false},
        InterruptCase{"AppPauseOnStartScreen", Stage::kStartScreen, Trigger::kAppPause, false,
                      false},
        InterruptCase{"BackBeforeFirstTap", Stage::kWaitingForTap, Trigger::kBackKey, true, false},
        InterruptCase{"AppPauseBeforeFirstTap", Stage::kWaitingForTap, Trigger::kAppPause, false,
                      false},
        InterruptCase{"BackInLiveRun", Stage::kLiveRun, Trigger::kBackKey, false, true},
        InterruptCase{"AppPauseInLiveRun", Stage::kLiveRun, Trigger::kAppPause, false, true},
        // The run has ended, but the character is no longer in the menus.
        InterruptCase{"BackOnDeathScreen", Stage::kDeathScreen, Trigger::kBackKey, false, true},
        InterruptCase{"AppPauseOnDeathScreen", Stage::kDeathScreen, Trigger::kAppPause, false,
                      true}),
    [](const ::testing::TestParamInfo<InterruptCase>& param) { return param.param.name; });

// The paused volume is the smaller of the volume before and 0.2: 0.5 drops to 0.2, while 0.1 stays
// 0.1, so pausing never makes quiet music louder.
struct MusicCase {
    const char* name;
    float before;
    float paused;
};
void PrintTo(const MusicCase& c, std::ostream* out) {
    *out << c.name;
}

class RunFlowMusic : public ScenarioTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(RunFlowMusic, PauseQuietensTheMusicAndResumeRestoresTheSlider) {
    const MusicCase& c = GetParam();
    Game& game = Launch();
    ASSERT_NO_FATAL_FAILURE(game.StartRun());
    game.Frames(10);
    game.menu().musicSlider->value = 0.7f;
    game.music().volume = c.before;

    ASSERT_TRUE(game.Press("Pause"));
    EXPECT_FLOAT_EQ(game.music().volume, c.paused);
    EXPECT_FLOAT_EQ(game.timeScale(), 0);
    EXPECT_TRUE(game.Shown("PauseMenu"));
    game.Frames(5);
    // The revival reward hides these two; any resume shows them again.
    for (const char* child : {"ResumeStar", "ResumeStar2"}) game.Find(child)->SetActive(false);
    // Read while time is stopped, so a larger value after Resume can only come from frames of the
    // resumed run.
    const float shadowY = game.shadow().transform().position().y;

    ASSERT_TRUE(game.Press("Resume"));
    EXPECT_FLOAT_EQ(game.music().volume, 0.7f);
    EXPECT_FLOAT_EQ(game.timeScale(), 1);
    EXPECT_FALSE(game.Shown("PauseMenu"));
    EXPECT_TRUE(game.Pressable("Pause"));
    for (const char* child : {"ResumeStar", "ResumeStar2"})
        EXPECT_TRUE(game.Find(child)->activeSelf()) << child;
    game.Frames(5);
    EXPECT_GT(game.shadow().transform().position().y, shadowY) << "the run goes on";
}

INSTANTIATE_TEST_SUITE_P(RunFlowVolumes, RunFlowMusic,
                         ::testing::Values(MusicCase{"Loud", 0.5f, 0.2f},
                                           MusicCase{"AtTheCap", 0.2f, 0.2f},
                                           MusicCase{"Quiet", 0.1f, 0.1f}),
                         [](const ::testing::TestParamInfo<MusicCase>& param) {
                             return param.param.name;
                         });

// The price is ten stars. The rows sit on both sides of it: 10 leaves 0 and revives, 9 stays 9 and
// does not.
struct RevivalCase {
    const char* name;
    int money;
    bool revives;
    int moneyAfter;
};
void PrintTo(const RevivalCase& c, std::ostream* out) {
    *out << c.name;
}

class RunFlowRevival : public ScenarioTest, public ::testing::WithParamInterface<RevivalCase> {};

// The two rows share the path up to the death screen and the payment. The refused row ends after
// its checks; the paid one plays on to the second catch.
TEST_P(RunFlowRevival, TenStarsBuyOneMoreChance) {
    const RevivalCase& c = GetParam();
    Game& game = Launch();
    ASSERT_NO_FATAL_FAILURE(game.StartRun());
    // Set before the catch, so the balance is already in place when the death screen comes up.
    game.player().money = c.money;
    ASSERT_NO_FATAL_FAILURE(game.IdleUntilDeath());
    ASSERT_TRUE(game.Shown("DeathMenu"));

    EXPECT_EQ(game.Pressable("StarsPay"), c.revives);
    // Press reports whether the button took the press, so for the row with too few stars a refusal
    // is the expected result.
    EXPECT_EQ(game.Press("StarsPay"), c.revives);
    // Even past the disabled button, too few stars buy nothing.
    if (!c.revives) game.menu().PlayWithStars(10);
    EXPECT_EQ(game.player().money, c.moneyAfter);
    EXPECT_EQ(game.player().revived, c.revives);
    EXPECT_EQ(game.Shown("DeathMenu"), !c.revives);
    EXPECT_EQ(game.Shown("PlayMenu"), c.revives);
    if (!c.revives) return;

    // The rescue lifts the character and the Shadow comes back; a second catch skips the
    // death screen.
    EXPECT_TRUE(game.Pressable("Pause"));
    // Both flags are gathered frame by frame, because a death screen that came and went, or a
    // Shadow that lived only between the two catches, would leave no trace at the end.
    bool deathScreenAgain = false;
    bool shadowLivedAgain = false;
    ASSERT_TRUE(game.FramesUntil(
        [&] {
            deathScreenAgain |= game.Shown("DeathMenu");
            shadowLivedAgain |= !game.shadow().dead;
            return game.Shown("FinalDeathMenu");
        },
        2 * Game::kIdleDeathLimit));
    EXPECT_FALSE(deathScreenAgain);
    EXPECT_TRUE(shadowLivedAgain);
}

INSTANTIATE_TEST_SUITE_P(RunFlowPrices, RunFlowRevival,
                         ::testing::Values(RevivalCase{"JustEnough", 10, true, 0},
                                           RevivalCase{"OneShort", 9, false, 9}),
                         [](const ::testing::TestParamInfo<RevivalCase>& param) {
                             return param.param.name;
                         });

TEST_F(RunFlow, DecliningTheRevivalEndsTheRunAndFadesTheMusic) {
    Game& game = Launch();
    ASSERT_NO_FATAL_FAILURE(game.StartRun());
    ASSERT_NO_FATAL_FAILURE(game.IdleUntilDeath());
    game.music().volume = 1;
    // Read before the press so the label is compared with the score at the catch, in the form the
    // screen uses: 37 points become "37m".
    const std::string score = std::to_string(game.player().points) + "m";

    ASSERT_TRUE(game.Press("NoThanks"));
    EXPECT_TRUE(game.Shown("FinalDeathMenu"));
    EXPECT_FALSE(game.Shown("DeathMenu"));
    EXPECT_FALSE(game.Shown("PlayMenu"));
    EXPECT_FALSE(game.menu().shadow->transform().GetChild(0)->activeSelf());
    EXPECT_FLOAT_EQ(game.shadow().GetComponent<engine::AudioSource>()->volume, 0);
    // 0.06 a step, the first at once: silent after 17 steps.
    game.Frames(15);
    // The press's frame took the first step and these 15 frames bring it to 16: 1 - 16 * 0.06 =
    // 0.04, still audible. The 17th step would give -0.02, and the check after the next frame
    // expects exactly 0.
    EXPECT_GT(game.music().volume, 0);
    game.Frame();
    EXPECT_FLOAT_EQ(game.music().volume, 0);
    // Further frames must not push the volume below zero or bring it back.
    game.Frames(10);
    EXPECT_FLOAT_EQ(game.music().volume, 0);
    EXPECT_EQ(game.Find("FinalPoints")->GetComponent<engine::Label>()->text, score);
}

// Through the final death screen with these stars; the button leaves the run.
void EndRunWithStars(Game& game, int money, int runStars) {
    ASSERT_NO_FATAL_FAILURE(game.StartRun());
    ASSERT_NO_FATAL_FAILURE(game.IdleUntilDeath());
    // Written after the death, so stars picked up during the run are overwritten and the sums in
    // the tests stay exact.
    game.player().money = money;
    game.player().inGameStars = runStars;
    ASSERT_TRUE(game.Press("NoThanks"));
    ASSERT_TRUE(game.Shown("FinalDeathMenu"));
    // Being shown is not enough for the callers, which press a button right away; this waits until
    // the screen answers.
    ASSERT_TRUE(game.UntilAnswering("FinalDeathMenu"));
}

// Checks that the request to play again is used up by a single load: the reloaded scene skips the
// start screen, and a later launch shows it again. The stars are 2 banked plus 3 from the run,
// hence 5.
TEST_F(RunFlow, PlayAgainGoesStraightIntoTheNextRunOnce) {
    Game& game = Launch();
    ASSERT_NO_FATAL_FAILURE(EndRunWithStars(game, 2, 3));
    // The press's frame banks the stars, leaves the word for the next load and ends with the
    // reload.
    ASSERT_TRUE(game.Press("PlayAgain"));

    // A fresh scene that never showed its start screen.
    EXPECT_FALSE(game.preferences().HasKey("PlayAgain"));
    EXPECT_FALSE(game.Shown("Play"));
    EXPECT_FALSE(game.Shown("Title"));
    EXPECT_TRUE(game.Shown("PlayMenu"));
    EXPECT_FALSE(game.Shown("FinalDeathMenu"));
    EXPECT_TRUE(game.player().inMenu);
    EXPECT_EQ(game.player().points, 0);
    ASSERT_TRUE(
        game.FramesUntil([&] { return game.Pressable("TapToJump"); }, Game::kRunStartLimit));
    EXPECT_EQ(game.player().money, 5) << "the banked stars were not saved before the reload";
    EXPECT_FALSE(game.Shown("Play"));
    ASSERT_TRUE(game.Press("TapToJump"));
    EXPECT_FALSE(game.player().inMenu);

    // The next launch is a plain one again.
    game_.reset();
    Game& next = Launch();
    next.Frames(5);
    EXPECT_TRUE(next.Pressable("Play"));
    EXPECT_FALSE(next.Shown("PlayMenu"));
}

// Here the reload must lead to the start screen, so no PlayAgain key may be left behind. The 7
// stars of the run move into the balance of 5: 12 in total, with the run's own count back at 0.
TEST_F(RunFlow, GoToStartBanksTheRunsStars) {
    Game& game = Launch();
    ASSERT_NO_FATAL_FAILURE(EndRunWithStars(game, 5, 7));
    ASSERT_TRUE(game.Press("GoToStart"));
    EXPECT_FALSE(game.preferences().HasKey("PlayAgain"));
    game.Frames(2);  // the reload, then the first frame of the new scene

    EXPECT_TRUE(game.Pressable("Play"));
    EXPECT_FALSE(game.Shown("PlayMenu"));
    EXPECT_TRUE(game.player().inMenu);
    EXPECT_EQ(game.player().inGameStars, 0);
    EXPECT_EQ(game.player().money, 12) << "the reloaded scene lost the banked stars";

    // The check above covers only the reloaded scene of the same game. A new launch has nothing in
    // memory to fall back on, so 12 here must come from the save.
    game_.reset();
    Game& next = Launch();
    next.Frame();
    EXPECT_EQ(next.player().money, 12) << "the stars did not reach the save file";
}

// A finger on one of the final death screen's buttons, Enter, or the driver's press: the
// first of them leaves the run, and whatever follows before the reload is refused.
enum class SecondPress { kEnterWithTheClick, kDriverPressAgain };

// The button that leaves the run first, and the way a second press is tried before the reload.
struct LeaveCase {
    const char* name;
    const char* button;
    SecondPress second;
};
void PrintTo(const LeaveCase& c, std::ostream* out) {
    *out << c.name;
}

class RunFlowLeave : public ScenarioTest, public ::testing::WithParamInterface<LeaveCase> {};

// Starts from 5 banked stars and 7 from the run. Banking once gives 12; a second press that got
// through would give 19.
TEST_P(RunFlowLeave, TheRunsStarsAreBankedOnceHoweverManyPressesCome) {
    const LeaveCase& c = GetParam();
    Game& game = Launch();
    ASSERT_NO_FATAL_FAILURE(EndRunWithStars(game, 5, 7));
    if (c.second == SecondPress::kEnterWithTheClick) {
        engine::Button* button = game.scene().System<engine::UiSystem>().FindControl(c.button);
        ASSERT_TRUE(button);
        const engine::PixelRect rect = button->GetComponent<engine::UiElement>()->ScreenRect();
        // The input takes pixels, so the click is aimed at the middle of the button's screen
        // rectangle: x = 100 and w = 40 give 120.
        const engine::Vec2 centre{rect.x + rect.w / 2, rect.y + rect.h / 2};
        // No frame runs between these three calls, so the click and the key reach the game
        // together and compete for the same frame.
        game.input().PointerPress(centre);
        game.input().PointerRelease(centre);
        game.input().KeyTap();
    } else {
        ASSERT_TRUE(game.Press(c.button));
        // After the accepted press both buttons must be dead, not just the one pressed; otherwise
        // the other could bank the stars again.
        EXPECT_FALSE(game.Pressable("PlayAgain"));
        EXPECT_FALSE(game.Pressable("GoToStart"));
        EXPECT_FALSE(game.Press("PlayAgain"));
        EXPECT_FALSE(game.Press("GoToStart"));
    }
    game.Frames(2);  // the presses and the reload, then the new scene reads the save

    EXPECT_EQ(game.player().money, 12);
    game_.reset();
    Game& next = Launch();
    next.Frame();
    EXPECT_EQ(next.player().money, 12) << "the save holds the stars more than once";
}

INSTANTIATE_TEST_SUITE_P(
    RunFlowButtons, RunFlowLeave,
    ::testing::Values(
        LeaveCase{"GoToStartAndEnter", "GoToStart", SecondPress::kEnterWithTheClick},
        LeaveCase{"PlayAgainAndEnter", "PlayAgain", SecondPress::kEnterWithTheClick},
        LeaveCase{"GoToStartPressedAgain", "GoToStart", SecondPress::kDriverPressAgain},
        LeaveCase{"PlayAgainPressedAgain", "PlayAgain", SecondPress::kDriverPressAgain}),
    [](const ::testing::TestParamInfo<LeaveCase>& param) { return param.param.name; });

// However late the revival comes, its rescue lifts the character from where the Shadow
// caught it, and the next catch ends the run.
class RunFlowLateRevival : public ScenarioTest, public ::testing::WithParamInterface<int> {};

// Waits on the death screen for the given number of seconds before paying, then follows the
// character until the second catch. The wait must change neither the height the rescue starts from
// nor the outcome.
TEST_P(RunFlowLateRevival, TheNextCatchShowsTheFinalDeathScreen) {
    const int waitFrames = GetParam() * 60;
    Game& game = Launch();
    ASSERT_NO_FATAL_FAILURE(game.StartRun());
    game.player().money = 10;
    ASSERT_NO_FATAL_FAILURE(game.IdleUntilDeath());
    const engine::Vec3 caughtAt = game.player().transform().position();
    game.Frames(waitFrames);
    EXPECT_NEAR(game.player().transform().position().y, caughtAt.y, 1e-3f)
        << "the caught character drifted off while the death screen waited";

    ASSERT_TRUE(game.Press("StarsPay"));
    // Starts at the height of the catch, so if the rescue never lifts the character it stays there
    // and the check for more than 5 units fails.
    float highest = caughtAt.y;
    bool shadowLivedAgain = false;
    // Kept as a value instead of asserted, so that when the minute (60 * 60 frames) runs out the
    // lift and the Shadow are still reported, along with where the character ended up.
    const bool ended = game.FramesUntil(
        [&] {
            highest = std::max(highest, game.player().transform().position().y);
            shadowLivedAgain |= !game.shadow().dead;
            return game.Shown("FinalDeathMenu");
        },
        60 * 60);
    EXPECT_GT(highest, caughtAt.y + 5) << "the rescue did not lift the character";
    EXPECT_TRUE(shadowLivedAgain);
    EXPECT_TRUE(ended) << "no final death screen within a minute; the character is at y "
                       << game.player().transform().position().y;
    EXPECT_FALSE(game.Shown("DeathMenu"));
}

INSTANTIATE_TEST_SUITE_P(SecondsAfterTheCatch, RunFlowLateRevival, ::testing::Values(0, 2, 10),
                         [](const ::testing::TestParamInfo<int>& param) {
                             // Test names may hold only letters, digits and underscores, so the
                             // seconds are built into a word: 2 gives "After2s".
                             return "After" + std::to_string(param.param) + "s";
                         });

// The Shadow creeps under the menus; a player who waits there is never caught.
TEST_F(RunFlow, FiveMinutesOnTheStartScreenThenARunAsUsual) {
    Game& game = Launch();
    game.Frame();
    // Counted after the first frame, as the baseline that five idle minutes must not change:
    // nothing may be generated while the player stays in the menus.
    const size_t platforms = game.scene().FindAllWithTag("Terrain").size();
    const size_t mountains = game.scene().FindAllWithTag("Mountain").size();
    // 18000 frames, five minutes at 60 a second.
    game.Frames(5 * 60 * 60);

    EXPECT_FALSE(game.shadow().dead);
    EXPECT_FALSE(game.Shown("DeathMenu"));
    EXPECT_LT(game.shadow().transform().position().y, game.player().transform().position().y);
    EXPECT_EQ(game.scene().FindAllWithTag("Terrain").size(), platforms);
    EXPECT_EQ(game.scene().FindAllWithTag("Mountain").size(), mountains);

    ASSERT_NO_FATAL_FAILURE(game.ReachFirstTap());
    game.Frames(5 * 60);  // and a while before the first tap
    EXPECT_FALSE(game.shadow().dead);
    ASSERT_TRUE(game.Press("TapToJump"));
    EXPECT_FALSE(game.player().inMenu);
    // One second is allowed for the character to gain height and score its first point.
    EXPECT_TRUE(game.FramesUntil([&] { return game.player().points > 0; }, 60))
        << "the first jump did not raise the score";
    EXPECT_FALSE(game.Shown("DeathMenu"));
}

struct Marker {
    float y;
    bool best;  // the best-score caption, else the last-score one
};

// The two saved scores and the markers they should produce. The expected list is compared by
// index, so its order matters: the last score comes before the best one.
struct MarkerCase {
    const char* name;
    float lastScore;
    int64_t maxScore;
    std::vector<Marker> expected;
};
void PrintTo(const MarkerCase& c, std::ostream* out) {
    *out << c.name;
}

class RunFlowMarkers : public ScenarioTest, public ::testing::WithParamInterface<MarkerCase> {};

// Finds the markers by the name of their template and compares height and caption. A template that
// was itself among the scene's components would be counted too, and the row that expects no
// markers would fail.
TEST_P(RunFlowMarkers, MarkOnlyScoresAboveTen) {
    const MarkerCase& c = GetParam();
    Game& game = Launch();
    game.Frame();  // the save has been read by now
    game::PlayerController& player = game.player();
    ASSERT_TRUE(player.scoreLine) << "the character has no score-marker template";
    const std::string markerName = player.scoreLine->name();
    // Written after the save has been read, which could otherwise replace them, and before the
    // start sequence that places the markers.
    player.lastScore = c.lastScore;
    player.maxScore = c.maxScore;
    ASSERT_NO_FATAL_FAILURE(game.ReachFirstTap());
    game.Frames(2);

    std::vector<engine::GameObject*> markers;
    // The scene lists components, not objects, so an object with several of them turns up several
    // times. The search keeps it once, in the order of first appearance.
    for (engine::Component* component : game.scene().components()) {
        engine::GameObject& object = component->gameObject();
        if (object.name() == markerName &&
            std::find(markers.begin(), markers.end(), &object) == markers.end())
            markers.push_back(&object);
    }
    // Fatal, because the loop below indexes the expected list with the marker's position.
    ASSERT_EQ(markers.size(), c.expected.size());
    for (size_t i = 0; i < markers.size(); ++i) {
        engine::Transform& marker = markers[i]->transform();
        EXPECT_FLOAT_EQ(marker.position().y, c.expected[i].y) << "marker " << i;
        EXPECT_FLOAT_EQ(marker.position().x, 0);
        // Child 0 is the caption for the last score and child 1 the one for the best; exactly one
        // of them may be active.
        ASSERT_GE(marker.childCount(), 2u);
        EXPECT_EQ(marker.GetChild(0)->activeSelf(), !c.expected[i].best) << "marker " << i;
        EXPECT_EQ(marker.GetChild(1)->activeSelf(), c.expected[i].best) << "marker " << i;
    }
}

// The limit is strict: a score of exactly 10 gets no marker. 10.5 and 11 lie just above it, 11
// being the next whole number since the best score is an integer, and a marker's height equals its
// score.
INSTANTIATE_TEST_SUITE_P(
    RunFlowScores, RunFlowMarkers,
    ::testing::Values(MarkerCase{"BothAtTen", 10, 10, {}},
                      MarkerCase{"LastJustAbove", 10.5f, 10, {{10.5f, false}}},
                      MarkerCase{"BestJustAbove", 10, 11, {{11, true}}},
                      MarkerCase{"Both", 10.5f, 11, {{10.5f, false}, {11, true}}}),
    [](const ::testing::TestParamInfo<MarkerCase>& param) { return param.param.name; });

}  // namespace
}  // namespace scenario
