// The two tutorials in the real scene: the panels of a first run, their waits, the
// thunder-orb panels, the death-screen panels and the reset from the options screen.
#include <cmath>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

// Drives the game through named controls and checks which panels show and how the player's two
// tutorial flags change. Tests get a `Game` from `Launch` or `NewPlayer`, press Play, then hand
// panels to `PassPanel` in the order the game shows them, since each continue press brings on the
// next step. The basic flag outlives the panels before the run and falls at the last death-screen
// panel, while the orb flag falls after the second orb panel. Tests that launch twice check that
// the flags carry over from one start to the next.
class TutorialFlow : public ScenarioTest {
  protected:
    // A new player's first start, tutorials due.
    Game& NewPlayer() {
        Game& game = Launch(1, /*tutorials=*/true);
        game.Frame();
        return game;
    }
    // Waits for a panel's continue control, checking it comes exactly its wait after the
    // panel, whether the panel came with a frame of the flow or with the press of the last
    // panel's continue.
    void PassPanel(Game& game, const std::string& panel, double wait) {
        // A failed ASSERT returns from this helper alone, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(game.FramesUntil([&] { return game.Shown(panel); }, Game::kRunStartLimit))
            << panel << " never showed";
        const std::string next = panel + "Continue";
        // Taken before the wait for the control begins. When the last panel's continue press
        // already brought this panel up, the count starts from the frame of that press.
        const int64_t shownAt = game.frame();
        ASSERT_TRUE(game.FramesUntil([&] { return game.Pressable(next); }, 600));
        // The wait is in seconds at 60 frames each: 3 gives 180 frames and 2 gives 120. The
        // 600-frame limit above leaves room for either, so a late control fails here with its
        // frame count.
        EXPECT_EQ(game.frame() - shownAt, std::lround(wait * 60)) << panel;
        ASSERT_TRUE(game.Press(next));
    }
    // The object named after the panel plus "Text" must exist and carry a Label, as neither lookup
    // is checked for null.
    static std::string PanelText(Game& game, const std::string& panel) {
        return game.Find(panel + "Text")->GetComponent<engine::Label>()->text;
    }
};

TEST_F(TutorialFlow, AFirstRunTeachesTheThreeControlsBeforeTheFirstJump) {
    Game& game = NewPlayer();
    ASSERT_TRUE(game.Press("Play"));
    ASSERT_TRUE(game.FramesUntil([&] { return game.Shown("FirstTutorial"); }, 600));
    // The desktop's words: the keys, where a phone is told to tap (tutorial_desktop_test).
    EXPECT_EQ(PanelText(game, "FirstTutorial"), "Press Space to jump");
    EXPECT_FALSE(game.Shown("TapToJump"));
    ASSERT_NO_FATAL_FAILURE(PassPanel(game, "FirstTutorial", 3));
    EXPECT_FALSE(game.Shown("FirstTutorial"));
    ASSERT_NO_FATAL_FAILURE(PassPanel(game, "SecondTutorial", 3));
    EXPECT_EQ(PanelText(game, "ThirdTutorial"),
              "Press Space again just as you land for a perfect jump");
    ASSERT_NO_FATAL_FAILURE(PassPanel(game, "ThirdTutorial", 3));
    EXPECT_FALSE(game.Shown("ThirdTutorial"));
    EXPECT_FALSE(game.Shown("KennenTutorial1")) << "no orb panels without the kennen cape";
    EXPECT_TRUE(game.Pressable("TapToJump"));
    EXPECT_TRUE(game.Shown("Points"));
    EXPECT_TRUE(game.Shown("Stars"));
    EXPECT_TRUE(game.player().tutorial) << "cleared only at the end of the death-screen panels";
}

TEST_F(TutorialFlow, TheOrbPanelsFollowTheBasicOnesWhenTheKennenCapeIsWorn) {
    Game& game = NewPlayer();
    // Worn capes and the orb flag are set before Play, so they are in place when the run's panels
    // are chosen.
    game.player().capeWorn[game::Cape::kennen] = true;
    game.player().capeWorn[game::Cape::nimbus] = false;
    game.player().kennenTutorial = true;
    ASSERT_TRUE(game.Press("Play"));
    for (const char* panel : {"FirstTutorial", "SecondTutorial", "ThirdTutorial"})
        ASSERT_NO_FATAL_FAILURE(PassPanel(game, panel, 3));
    // The basic panels are done, but the first jump stays held back until both orb panels are
    // passed.
    EXPECT_FALSE(game.Pressable("TapToJump"));
    EXPECT_TRUE(game.Shown("KennenOrbTuto"));
    ASSERT_NO_FATAL_FAILURE(PassPanel(game, "KennenTutorial1", 2));
    EXPECT_FALSE(game.Shown("KennenOrbTuto"));
    ASSERT_NO_FATAL_FAILURE(PassPanel(game, "KennenTutorial2", 2));
    EXPECT_FALSE(game.player().kennenTutorial);
    EXPECT_TRUE(game.Pressable("TapToJump"));
}

TEST_F(TutorialFlow, AnotherCapeLeavesTheOrbTutorialDue) {
    Game& game = Launch();  // the basic tutorial already seen
    game.Frame();
    // Makes the orb tutorial due without putting the kennen cape on; the flag must survive
    // reaching the first jump.
    game.player().kennenTutorial = true;
    ASSERT_NO_FATAL_FAILURE(game.ReachFirstTap());
    EXPECT_FALSE(game.Shown("KennenTutorial1"));
    EXPECT_TRUE(game.player().kennenTutorial);
}

TEST_F(TutorialFlow, TheDeathScreenPanelsEndTheTutorialAndHoldTheDoubleStars) {
    Game& game = NewPlayer();
    // The double-stars button of the final death screen.
    engine::GameObject& x2 = game.scene().Create("X2", game.Find("FinalDeathMenu"));
    // The menu keeps a pointer to this button, so it is set before the run ends and the death
    // screen can hold it.
    game.menu().x2Button = &x2.AddComponent<engine::Button>();
    ASSERT_TRUE(game.Press("Play"));
    for (const char* panel : {"FirstTutorial", "SecondTutorial", "ThirdTutorial"})
        ASSERT_NO_FATAL_FAILURE(PassPanel(game, panel, 3));
    ASSERT_TRUE(game.Press("TapToJump"));
    ASSERT_NO_FATAL_FAILURE(game.IdleUntilDeath());
    ASSERT_TRUE(game.Press("NoThanks"));
    EXPECT_EQ(PanelText(game, "FourthTutorial"),
              "With these stars you can buy new capes in the main menu");
    EXPECT_FALSE(game.menu().x2Button->interactable);
    ASSERT_NO_FATAL_FAILURE(PassPanel(game, "FourthTutorial", 2));
    EXPECT_FALSE(game.menu().x2Button->interactable);
    ASSERT_NO_FATAL_FAILURE(PassPanel(game, "FifthTutorial", 2));
    EXPECT_FALSE(game.menu().x2Button->interactable);
    // Two of the three death-screen panels are passed and the flag still stands; only the sixth
    // panel's continue clears it and frees the button.
    EXPECT_TRUE(game.player().tutorial);
    ASSERT_NO_FATAL_FAILURE(PassPanel(game, "SixthTutorial", 2));
    EXPECT_TRUE(game.menu().x2Button->interactable);
    EXPECT_FALSE(game.player().tutorial);
    EXPECT_FALSE(game.Shown("SixthTutorial"));

    // Saved with the run: the next start has no tutorial.
    ASSERT_TRUE(game.Press("GoToStart"));
    game.Frame();
    // Launched with tutorials due, so a cleared flag here must come from what the first start
    // saved and not from the launch option. Only `again` is used from here on.
    Game& again = Launch(1, /*tutorials=*/true);
    again.Frame();
    EXPECT_FALSE(again.player().tutorial);
    ASSERT_NO_FATAL_FAILURE(again.ReachFirstTap());
    EXPECT_FALSE(again.Shown("FirstTutorial"));
}

TEST_F(TutorialFlow, LeavingTheFirstRunEarlyShowsTheTutorialAgain) {
    Game& game = NewPlayer();
    ASSERT_TRUE(game.Press("Play"));
    for (const char* panel : {"FirstTutorial", "SecondTutorial", "ThirdTutorial"})
        ASSERT_NO_FATAL_FAILURE(PassPanel(game, panel, 3));
    ASSERT_TRUE(game.Press("TapToJump"));
    ASSERT_NO_FATAL_FAILURE(game.IdleUntilDeath());
    ASSERT_TRUE(game.Press("NoThanks"));
    // Left before the death-screen panels were read.
    ASSERT_TRUE(game.UntilAnswering("FinalDeathMenu"));
    ASSERT_TRUE(game.Press("PlayAgain"));
    game.Frame();
    // Playing again without passing the death-screen panels leaves the flag set, so the next run
    // begins with the first panel.
    EXPECT_TRUE(game.player().tutorial);
    ASSERT_TRUE(game.FramesUntil([&] { return game.Shown("FirstTutorial"); }, 600));
}

// `kennenBought` and `reset` are the inputs; the last two fields are the flags expected after the
// call.
struct ResetCase {
    const char* name;
    bool kennenBought;
    bool reset;
    bool tutorial;
    bool kennenTutorial;
};

class TutorialReset : public TutorialFlow, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(TutorialReset, SetsTheFlagsOfWhatWasBoughtAndConfirms) {
    const ResetCase& c = GetParam();
    Game& game = Launch();
    game.Frame();
    // Both flags start opposite to the requested reset, so a call that did nothing would fail. In
    // ClearAfterKennen both go from true to false; in BeforeKennen the basic flag rises while the
    // orb flag stays false, its cape not being bought.
    game.player().tutorial = !c.reset;
    game.player().kennenTutorial = !c.reset;
    game.player().capeBought[game::Cape::kennen] = c.kennenBought;
    game.player().ResetTutorial(c.reset);
    EXPECT_EQ(game.player().tutorial, c.tutorial);
    EXPECT_EQ(game.player().kennenTutorial, c.kennenTutorial);
    EXPECT_TRUE(game.Shown("TutoConfirm"));
    ASSERT_TRUE(game.Press("TutoConfirmClose"));
    EXPECT_FALSE(game.Shown("TutoConfirm"));
}

// The case names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, TutorialReset,
    ::testing::Values(ResetCase{"BeforeKennen", false, true, true, false},
                      ResetCase{"AfterKennen", true, true, true, true},
                      ResetCase{"ClearAfterKennen", true, false, false, false}),
    [](const ::testing::TestParamInfo<ResetCase>& each) { return std::string(each.param.name); });

TEST_F(TutorialFlow, TheOptionsResetBringsTheTutorialBackAtTheNextRun) {
    Game& game = Launch();
    game.Frame();
    ASSERT_TRUE(game.Press("Options"));
    game.Frame();
    ASSERT_TRUE(game.Press("ResetTutorial"));
    EXPECT_TRUE(game.Shown("TutoConfirm"));
    ASSERT_TRUE(game.Press("TutoConfirmClose"));
    ASSERT_TRUE(game.Press("BackOptions"));
    // The first start had the tutorial already seen, so the flag found here was raised by the
    // options reset and kept across the restart.
    Game& again = Launch(1, /*tutorials=*/true);
    again.Frame();
    EXPECT_TRUE(again.player().tutorial);
    ASSERT_TRUE(again.Press("Play"));
    EXPECT_TRUE(again.FramesUntil([&] { return again.Shown("FirstTutorial"); }, 600));
}

}  // namespace
}  // namespace scenario
