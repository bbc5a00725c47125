// The options screen in the real scene: opening and leaving, the section slides, the
// volumes, the language, the sign-in prompt and the studio's pages.
#include <string>

#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "game/localisation/traductions.h"
#include "game/menus/menu_tuning.h"
#include "game/persistence/generic_save.h"
#include "game/services/games_service.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

// Drives the options screen of a launched game, by pressing controls or by calling the menu and
// setting values directly, then reads back positions, texts, volumes and stored choices. Tests of
// the screen itself go through Open; the two on the sign-in prompt launch without it, because the
// prompt stands there from the first frame. Slides advance with the frames, so a test that presses
// a section's button first runs enough frames for the slide to end. Whatever must outlast a
// session is checked in a second Launch.
class OptionsScreen : public ScenarioTest {
  protected:
    // Uses EXPECT for the press because GoogleTest's ASSERT macros need a function returning void.
    // The frame after the press lets the screen come up before a test looks at it.
    Game& Open() {
        Game& game = Launch();
        game.Frame();
        EXPECT_TRUE(game.Press("Options"));
        game.Frame();
        return game;
    }
    static float PanelX(Game& game) { return game::LocalXOf(game.menu().optionsMenu); }
    static float StripX(Game& game) { return game::LocalXOf(game.menu().titlesOptions); }
    // A missing object or label yields a text naming it, so the comparison fails with a readable
    // message instead of a null access.
    static std::string Text(Game& game, std::string_view name) {
        engine::GameObject* object = game.Find(name);
        auto* label = object ? object->GetComponent<engine::Label>() : nullptr;
        return label ? label->text : "<no label " + std::string(name) + ">";
    }
    // A running count, so tests compare it before and after an action, not with a fixed number.
    static int Saves(Game& game) {
        return game.scene().FindObjectOfType<game::GenericSave>()->saveCount;
    }
};

TEST_F(OptionsScreen, OpensOverTheStartScreenAndLeavingSavesEvenUnchanged) {
    Game& game = Open();
    EXPECT_TRUE(game.Shown("OptionsMenu"));
    EXPECT_TRUE(game.Shown("TitlesOptions"));
    EXPECT_TRUE(game.Pressable("BackOptions"));
    EXPECT_FALSE(game.Shown("Title"));
    EXPECT_FALSE(game.Shown("Play"));
    EXPECT_FALSE(game.Shown("Options"));
    EXPECT_TRUE(game.Shown("Blur"));

    // Nothing was changed since opening, yet leaving must add exactly one save.
    const int saves = Saves(game);
    ASSERT_TRUE(game.Press("BackOptions"));
    EXPECT_EQ(Saves(game), saves + 1);
    EXPECT_FALSE(game.Shown("OptionsMenu"));
    EXPECT_FALSE(game.Shown("Blur"));
    EXPECT_TRUE(game.Pressable("Play"));
    EXPECT_TRUE(game.Pressable("Options"));
    EXPECT_TRUE(game.Shown("Title"));
}

TEST_F(OptionsScreen, ASlideEasesOneSecondAndStopsShortOfItsGoal) {
    Game& game = Open();
    game.menu().MoveMenuOptions(1000);
    int frames = 1;  // the first step is made at once
    // The section's first button becomes active when the slide is over, which makes it the end
    // marker. The limit of 200 keeps a slide that never ends from hanging the test; the frame
    // count below then fails.
    while (game.menu().optionsButtons[0]->gameObject().activeSelf() == false && frames < 200) {
        game.Frame();
        ++frames;
    }
    // 61 steps of 5 x 1/60 each leave about half a percent of the way.
    EXPECT_NEAR(PanelX(game), 995, 1);
    // Guards against a final snap onto the goal: after 61 steps the panel rests near 995 and stays
    // there.
    EXPECT_LT(PanelX(game), 999);
    EXPECT_NEAR(frames, 61, 1);
}

// A title's press starts both slides inside the frame it arrives in: that frame draws one
// step of each, and every later frame one more.
TEST_F(OptionsScreen, APressedTitleSlidesOneStepInItsOwnFrameAndOneEachFrameAfter) {
    struct Case {
        const char* title;
        float panelGoal;
        float stripGoal;
    };
    // The goals are the section's index times -1080 for the panel and -360 for the strip, so index
    // 2 gives -2160 and -720.
    const Case cases[] = {
        {"LanguageTitle", -1080, -360},
        {"ScoresTitle", -2160, -720},
    };
    // The share of the remaining way covered per frame. At a rate of 5 it is 1/12: from 0 towards
    // -1080 the panel goes to -90, then to -172.5.
    const float share = game::tuning::kOptionsSlideRate / 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // A fresh game for each case, since a slide still running would make the panel ignore the
        // next title.
        Game& game = Open();
        float panel = PanelX(game);
        float strip = StripX(game);
        ASSERT_TRUE(game.Press(c.title));
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame) + " of the slide");
            panel += (c.panelGoal - panel) * share;
            strip += (c.stripGoal - strip) * share;
            // Checked before Frame is called, so the first round sees the step made by the press
            // itself.
            EXPECT_NEAR(PanelX(game), panel, 0.01f);
            EXPECT_NEAR(StripX(game), strip, 0.01f);
            game.Frame();
        }
    }
}

TEST_F(OptionsScreen, ATitlePressedDuringASlideMovesTheStripButNotThePanel) {
    Game& game = Open();
    ASSERT_TRUE(game.Press("ScoresTitle"));  // section 2: panel to -2160, strip to -720
    game.Frames(20);
    EXPECT_FALSE(game.Shown("Achievements")) << "the section's buttons wait for the slide";
    ASSERT_TRUE(game.Press("LanguageTitle"));  // section 1: panel to -1080, strip to -360
    game.Frames(120);
    // A slide leaves about half a percent of its way, here near 11 of 2160, hence the tolerance of
    // 15.
    EXPECT_NEAR(PanelX(game), -2160, 15) << "the second request was dropped";
    EXPECT_GT(StripX(game), -720 + 100) << "the strip followed the second title";
    EXPECT_TRUE(game.Pressable("Achievements"));
}

TEST_F(OptionsScreen, TheChosenTitleIsOpaqueAndTheOtherFourFaint) {
    Game& game = Open();
    ASSERT_TRUE(game.Press("ContactTitle"));
    int opaque = 0, faint = 0;
    for (engine::GameObject* title : game.menu().titlesOptions->transform().children()) {
        float a = title->GetComponentInChildren<engine::Label>()->color.a;
        // Exact comparison is intended: a title at any other alpha counts as neither, and the
        // totals below then fail.
        opaque += a == 1.0f;
        faint += a == 0.2f;
        if (a == 1.0f) {
            EXPECT_EQ(title->name(), "ContactTitle");
        }
    }
    EXPECT_EQ(opaque, 1);
    EXPECT_EQ(faint, 4);
}

TEST_F(OptionsScreen, TheKeysBringTheFocusedControlsSectionIntoView) {
    Game& game = Open();
    // Five titles, then the sound section's reset and controls buttons and the three
    // language buttons.
    for (int i = 0; i < 8; ++i) {
        game.input().Navigate(1);
        game.Frame();
    }
    game.Frames(90);
    EXPECT_NEAR(PanelX(game), -1080, 10);
    // Children count from zero, so child 1 is the title of section 1: the strip's highlight must
    // follow the keys too.
    EXPECT_EQ(game.menu()
                  .titlesOptions->transform()
                  .GetChild(1)
                  ->GetComponentInChildren<engine::Label>()
                  ->color.a,
              1.0f);
}

struct PercentCase {
    float value;
    const char* shown;
};

class OptionsPercent : public OptionsScreen, public ::testing::WithParamInterface<PercentCase> {};

TEST_P(OptionsPercent, SlidersShowWholePercentagesAndSetTheVolumesLive) {
    Game& game = Open();
    const PercentCase& c = GetParam();
    // Both sliders get the same value, so one expected text and one volume serve for all the
    // checks after the frame.
    game.menu().musicSlider->value = c.value;
    game.menu().sfxSlider->value = c.value;
    game.Frame();
    EXPECT_EQ(Text(game, "MusicPercent"), c.shown);
    EXPECT_EQ(Text(game, "SfxPercent"), c.shown);
    EXPECT_FLOAT_EQ(game.music().volume, c.value);
    EXPECT_FLOAT_EQ(game.player().playerAudio->volume, c.value);
    EXPECT_FLOAT_EQ(game.shadow().GetComponent<engine::AudioSource>()->volume, c.value);
}

// 0.125 is exact in binary and stands for 12.5 percent, so the expected 12 shows that this half is
// not rounded up.
INSTANTIATE_TEST_SUITE_P(Values, OptionsPercent,
                         ::testing::Values(PercentCase{0.25f, "25"}, PercentCase{1, "100"},
                                           PercentCase{0, "0"}, PercentCase{0.125f, "12"}));

TEST_F(OptionsScreen, TheBestScoreShowsWhileOpen) {
    Game& game = Open();
    game.player().maxScore = 1234;
    game.Frame();
    EXPECT_EQ(Text(game, "MaxScore"), "1234");
}

struct LanguageCase {
    const char* name;
    const char* before;
    // Serves both as the end of the button's name, as in LanguageDeutsch, and as the code the
    // player and the save hold.
    const char* chosen;
    const char* message;
    const char* music;  // a label of the options screen
    const char* leave;  // a label of another screen
};

class OptionsLanguage : public OptionsScreen, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(OptionsLanguage, AppliesTheTableAndReportsInTheChosenLanguage) {
    const LanguageCase& c = GetParam();
    Game& game = Open();
    game.menu().ChangeLanguage(c.before);
    // ChangeLanguage opens its message, so it is closed here; the one seen later must come from
    // the button's press.
    game.menu().CloseChange();
    ASSERT_TRUE(game.Press("LanguageTitle"));
    // Longer than the 61 steps of a slide, because a section's buttons wait for its end.
    game.Frames(70);
    ASSERT_TRUE(game.Press(std::string("Language") + c.chosen));
    EXPECT_TRUE(game.Shown("ChangeLanguage"));
    EXPECT_EQ(Text(game, "ChangeLanguageMessage"), c.message);
    EXPECT_EQ(Text(game, "MusicCaption"), c.music);
    // This label belongs to a screen that is not open, so the table has to reach hidden texts as
    // well.
    EXPECT_EQ(Text(game, "LeaveQuestion"), c.leave);
    EXPECT_EQ(game.player().idioma, c.chosen);

    ASSERT_TRUE(game.Press("ChangeLanguageClose"));
    EXPECT_FALSE(game.Shown("ChangeLanguage"));
    // Kept from the next start on.
    ASSERT_TRUE(game.Press("BackOptions"));
    Game& again = Launch();
    again.Frame();
    EXPECT_EQ(again.player().idioma, c.chosen);
    EXPECT_EQ(Text(again, "MusicCaption"), c.music);
}

// The second case picks the language already in force and expects the message saying so; the other
// two really change it.
INSTANTIATE_TEST_SUITE_P(Cases, OptionsLanguage,
                         ::testing::Values(LanguageCase{"GermanFromEnglish", "English", "Deutsch",
                                                        "Die Sprache ist auf Deutsch eingestellt",
                                                        "Musik", "Spiel verlassen?"},
                                           LanguageCase{"SpanishAgain", "Spanish", "Spanish",
                                                        "El idioma ya está en español", "Música",
                                                        "Seguro que quieres salir?"},
                                           LanguageCase{"EnglishFromSpanish", "Spanish", "English",
                                                        "Language set to English", "Music",
                                                        "Leave the game?"}),
                         [](const ::testing::TestParamInfo<LanguageCase>& each) {
                             return std::string(each.param.name);
                         });

// No table answers to it: the texts stay those shown, the report comes from them, and the
// code itself is what the player's choice now holds, and the save with it.
TEST_F(OptionsScreen, AnUnknownLanguageIsKeptAsGivenAndAppliesNoTable) {
    Game& game = Open();
    // Moves the texts off English first, so that Musik afterwards shows the unknown code did not
    // fall back to a default table.
    game.menu().ChangeLanguage("Deutsch");
    game.menu().ChangeLanguage("Klingon");
    EXPECT_EQ(game.player().idioma, "Klingon");
    EXPECT_EQ(Text(game, "MusicCaption"), "Musik");
    auto* trad = game.scene().FindObjectOfType<game::Traductions>();
    ASSERT_TRUE(trad);
    EXPECT_EQ(Text(game, "ChangeLanguageMessage"), trad->distintoIdioma);

    ASSERT_TRUE(game.Press("ChangeLanguageClose"));
    ASSERT_TRUE(game.Press("BackOptions"));
    Game& again = Launch();
    again.Frame();
    EXPECT_EQ(again.player().idioma, "Klingon");
}

TEST_F(OptionsScreen, SignInButtonsShowExactlyOneAndFollowTheRequest) {
    // Comparing two booleans with != holds when exactly one button is shown, whichever it is.
    Game& game = Open();
    // A first start wishes no sign-in: the log-in button is the one shown.
    EXPECT_TRUE(game.Shown("LogIn") != game.Shown("LogOut"));
    game.menu().LogIn();
    EXPECT_TRUE(game.scene().System<game::GamesService>().IsAuthenticated());
    EXPECT_TRUE(game.menu().googleActive);
    EXPECT_TRUE(game.Find("LogOut")->activeSelf());
    EXPECT_FALSE(game.Find("LogIn")->activeSelf());
    game.menu().LogOut();
    EXPECT_FALSE(game.scene().System<game::GamesService>().IsAuthenticated());
    EXPECT_FALSE(game.Find("LogOut")->activeSelf());
    EXPECT_TRUE(game.Find("LogIn")->activeSelf());
}

TEST_F(OptionsScreen, TheRefusedPromptStaysHiddenAndNoSignInFollows) {
    Game& game = Launch();
    game.Frame();
    ASSERT_TRUE(game.Pressable("GoogleNo"));
    ASSERT_TRUE(game.Press("GoogleNo"));
    EXPECT_FALSE(game.Shown("Google"));
    EXPECT_TRUE(game.menu().hideGoogleScreen);

    // No other screen was opened or left in between, so the press on the prompt alone must be
    // enough for the refusal to last.
    Game& again = Launch();
    again.Frame();
    EXPECT_FALSE(again.Shown("Google"));
    EXPECT_FALSE(again.scene().System<game::GamesService>().IsAuthenticated());
    EXPECT_FALSE(again.menu().googleActive);
    EXPECT_TRUE(again.Find("LogIn")->activeSelf());
    EXPECT_FALSE(again.Find("LogOut")->activeSelf());
}

TEST_F(OptionsScreen, TheAcceptedPromptSignsInNowAndAtTheNextStart) {
    Game& game = Launch();
    game.Frame();
    ASSERT_TRUE(game.Press("GoogleYes"));
    EXPECT_TRUE(game.scene().System<game::GamesService>().IsAuthenticated());
    // The second start signs in without asking again, from the stored answer.
    Game& again = Launch();
    again.Frame();
    EXPECT_FALSE(again.Shown("Google"));
    EXPECT_TRUE(again.scene().System<game::GamesService>().IsAuthenticated());
}

TEST_F(OptionsScreen, OnlyTheThreeKeysOpenTheirFixedPages) {
    Game& game = Open();
    auto& platform = game.scene().System<engine::Platform>();
    game.menu().Links("Patreon");
    EXPECT_EQ(platform.lastOpenedPage(), "https://www.patreon.com/lumivale");
    // Neither an address nor a key in the wrong case matches, so the last opened page must still
    // be the earlier one.
    game.menu().Links("https://example.com/evil");
    game.menu().Links("instagram");
    EXPECT_EQ(platform.lastOpenedPage(), "https://www.patreon.com/lumivale");
    ASSERT_TRUE(game.Press("ContactTitle"));
    game.Frames(70);
    ASSERT_TRUE(game.Press("Instagram"));
    EXPECT_EQ(platform.lastOpenedPage(), "https://www.instagram.com/lumivalegame");
}

TEST_F(OptionsScreen, TheBannerCallsAreSafeWithoutAnAdvertisingWrapper) {
    Game& game = Open();
    game.menu().HideBanner();
    // The second call finds the banner already hidden; the screen must still close normally after
    // it.
    game.menu().HideBanner();
    ASSERT_TRUE(game.Press("BackOptions"));
    EXPECT_TRUE(game.Pressable("Play"));
}

}  // namespace
}  // namespace scenario
