// The first run's panels on a desktop: they name the player's keys, each can be skipped,
// and Back pauses over them as it pauses a run. A phone keeps the table's texts.
#include <SDL.h>

#include <string>

#include "engine/input/key_map.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/localisation/traductions.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

std::string Text(Game& game, const std::string& label) {
    engine::GameObject* object = game.Find(label);
    if (!object) return "(none)";
    return object->GetComponent<engine::Label>()->text;
}

void Reach(Game& game, const char* panel) {
    ASSERT_TRUE(game.FramesUntil([&] { return game.Shown(panel); }, Game::kRunStartLimit)) << panel;
}

void Pass(Game& game, const std::string& panel) {
    const std::string next = panel + "Continue";
    ASSERT_TRUE(game.FramesUntil([&] { return game.Pressable(next); }, 600)) << next;
    ASSERT_TRUE(game.Press(next));
}

struct Language {
    const char* name;
    const char* code;
    const char* jump;
    const char* move;
    const char* perfect;
};

class DesktopTutorial : public ScenarioTest, public ::testing::WithParamInterface<Language> {};

TEST_P(DesktopTutorial, NamesTheKeysInTheLanguageShown) {
    const Language& l = GetParam();
    Game& game = Launch(1, /*tutorials=*/true);
    game.Frame();
    ASSERT_TRUE(game.scene().FindObjectOfType<game::Traductions>()->ApplyCode(l.code));
    ASSERT_TRUE(game.Press("Play"));
    Reach(game, "FirstTutorial");
    EXPECT_EQ(Text(game, "FirstTutorialText"), l.jump);
    Pass(game, "FirstTutorial");
    Reach(game, "SecondTutorial");
    EXPECT_EQ(Text(game, "SecondTutorialText"), l.move);
    Pass(game, "SecondTutorial");
    Reach(game, "ThirdTutorial");
    EXPECT_EQ(Text(game, "ThirdTutorialText"), l.perfect);
}

const Language kLanguages[] = {
    {"English", "English", "Press Space to jump", "Use \u2190 \u2192 to move",
     "Press Space again just as you land for a perfect jump"},
    {"Spanish", "Spanish", "Pulsa Espacio para saltar", "Usa \u2190 \u2192 para moverte",
     "Pulsa Espacio otra vez justo al aterrizar: salto perfecto"},
    {"German", "Deutsch", "Drücke Leertaste, um zu springen", "Mit \u2190 \u2192 bewegst du dich",
     "Drücke Leertaste noch einmal genau beim Landen: perfekter Sprung"},
};

INSTANTIATE_TEST_SUITE_P(Languages, DesktopTutorial, ::testing::ValuesIn(kLanguages),
                         [](const auto& param) { return std::string(param.param.name); });

using TutorialKeys = ScenarioTest;

// Keys of the player's own choice are the ones named; an action left without a key is
// named by the key that still does it.
TEST_F(TutorialKeys, NameTheChosenKeysAndWhatStandsInForNone) {
    Game& game = Launch(1, /*tutorials=*/true);
    engine::KeyMap keys = engine::KeyMap::Defaults();
    keys.Bind(engine::KeyAction::kJump, SDL_SCANCODE_J);
    keys.Clear(engine::KeyAction::kLeft);
    keys.Bind(engine::KeyAction::kRight, SDL_SCANCODE_L);
    game.input().SetKeyMap(keys);
    game.Frame();
    ASSERT_TRUE(game.Press("Play"));
    Reach(game, "FirstTutorial");
    EXPECT_EQ(Text(game, "FirstTutorialText"), "Press J to jump");
    Pass(game, "FirstTutorial");
    Reach(game, "SecondTutorial");
    EXPECT_EQ(Text(game, "SecondTutorialText"), "Use A L to move");
}

// A phone is told to tap and tilt, in the table's words.
TEST_F(TutorialKeys, APhoneKeepsTheTablesTexts) {
    app::Options options = Game::MakeOptions(1, dataDir());
    options.device = true;
    app::GameApp phone(options);
    auto& scene = phone.scene();
    auto& ui = scene.System<engine::UiSystem>();
    phone.Frame(phone.frameTime());
    ASSERT_TRUE(ui.Click(*ui.FindControl("Play")));
    engine::GameObject* text = nullptr;
    for (int i = 0; i < Game::kRunStartLimit && !text; ++i) {
        phone.Frame(phone.frameTime());
        for (engine::Component* c : scene.components())
            if (c->gameObject().name() == "FirstTutorialText" &&
                c->gameObject().activeInHierarchy())
                text = &c->gameObject();
    }
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetComponent<engine::Label>()->text, "Tap the screen to jump");
}

class TutorialSkip : public ScenarioTest, public ::testing::WithParamInterface<int> {};

// Skipped from any of the panels before the run, the tutorial is over: the run waits for its
// first jump, and its final death screen teaches nothing.
TEST_P(TutorialSkip, FromAPanelBeforeTheRunGoesToTheFirstJump) {
    static const char* const kPanels[] = {"FirstTutorial", "SecondTutorial", "ThirdTutorial"};
    const int skipped = GetParam();
    Game& game = Launch(1, /*tutorials=*/true);
    game.Frame();
    ASSERT_TRUE(game.Press("Play"));
    for (int i = 0; i < skipped; ++i) {
        ASSERT_NO_FATAL_FAILURE(Reach(game, kPanels[i]));
        ASSERT_NO_FATAL_FAILURE(Pass(game, kPanels[i]));
    }
    ASSERT_NO_FATAL_FAILURE(Reach(game, kPanels[skipped]));
    // At once: a player who knows the game does not wait for the continue control.
    ASSERT_TRUE(game.Press(std::string(kPanels[skipped]) + "Skip"));
    game.Frame();
    EXPECT_FALSE(game.player().tutorial);
    for (const char* panel : kPanels) EXPECT_FALSE(game.Shown(panel)) << panel;
    EXPECT_TRUE(game.Shown("TapToJump"));
    EXPECT_TRUE(game.Shown("Pause"));
    ASSERT_TRUE(game.Press("TapToJump"));
    ASSERT_NO_FATAL_FAILURE(game.IdleUntilDeath());
    ASSERT_TRUE(game.Press("NoThanks"));
    game.Frames(5);
    EXPECT_TRUE(game.Shown("FinalDeathMenu"));
    EXPECT_FALSE(game.Shown("FourthTutorialText"));
    // The run earned no stars, so nothing is offered to double: Play again answers.
    EXPECT_TRUE(game.FramesUntil([&] { return game.Pressable("PlayAgain"); }, 120));
    EXPECT_FALSE(game.Shown("X2Ad"));
}

INSTANTIATE_TEST_SUITE_P(Panels, TutorialSkip, ::testing::Values(0, 1, 2));

using TutorialPanels = ScenarioTest;

// On the final death screen the skip ends the tutorial as its last panel's control does.
TEST_F(TutorialPanels, TheDeathScreensSkipEndsTheTutorial) {
    Game& game = Launch(1, /*tutorials=*/true);
    game.Frame();
    ASSERT_TRUE(game.Press("Play"));
    for (const char* panel : {"FirstTutorial", "SecondTutorial", "ThirdTutorial"}) {
        ASSERT_NO_FATAL_FAILURE(Reach(game, panel));
        ASSERT_NO_FATAL_FAILURE(Pass(game, panel));
    }
    ASSERT_TRUE(game.FramesUntil([&] { return game.Pressable("TapToJump"); }, 60));
    ASSERT_TRUE(game.Press("TapToJump"));
    ASSERT_NO_FATAL_FAILURE(game.IdleUntilDeath());
    ASSERT_TRUE(game.Press("NoThanks"));
    ASSERT_NO_FATAL_FAILURE(Reach(game, "FourthTutorialText"));
    EXPECT_FALSE(game.Pressable("X2Ad"));
    // The final screen's half second of quiet holds its panel's controls too.
    ASSERT_TRUE(game.FramesUntil([&] { return game.Pressable("FourthTutorialSkip"); }, 120));
    ASSERT_TRUE(game.Press("FourthTutorialSkip"));
    game.Frame();
    EXPECT_FALSE(game.player().tutorial);
    for (const char* panel : {"FourthTutorial", "FifthTutorial", "SixthTutorial"})
        EXPECT_FALSE(game.Shown(panel)) << panel;
    EXPECT_FALSE(game.Shown("X2Ad")) << "a run without stars has none to double";
    EXPECT_TRUE(game.Pressable("PlayAgain"));
}

// Back over a panel before the run pauses as in a run: the pause panel, not the exit
// question; the panel's wait stops and the panel comes back with Resume.
TEST_F(TutorialPanels, BackOverAPanelPausesAndResumeBringsItBack) {
    Game& game = Launch(1, /*tutorials=*/true);
    game.Frame();
    ASSERT_TRUE(game.Press("Play"));
    ASSERT_NO_FATAL_FAILURE(Reach(game, "FirstTutorial"));
    game.input().Back();
    game.Frame();
    EXPECT_TRUE(game.Shown("PauseMenu"));
    EXPECT_FALSE(game.Shown("ExitMenu"));
    EXPECT_FALSE(game.Shown("FirstTutorial"));
    EXPECT_EQ(game.timeScale(), 0);
    // Back again stays paused, as in a run.
    game.input().Back();
    game.Frame();
    EXPECT_FALSE(game.Shown("ExitMenu"));
    // Paused for longer than the panel's wait: its continue control has not come.
    game.Frames(300);
    ASSERT_TRUE(game.Press("Resume"));
    game.Frame();
    EXPECT_TRUE(game.Shown("FirstTutorial"));
    EXPECT_FALSE(game.Shown("FirstTutorialContinue"));
    EXPECT_FALSE(game.Shown("Pause")) << "the run's pause button comes with the run";
    EXPECT_EQ(game.timeScale(), 1);
    ASSERT_NO_FATAL_FAILURE(Pass(game, "FirstTutorial"));
    ASSERT_NO_FATAL_FAILURE(Reach(game, "SecondTutorial"));
}

}  // namespace
}  // namespace scenario
