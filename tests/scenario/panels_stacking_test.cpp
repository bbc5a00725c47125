#include <string>
#include <vector>

#include "engine/ui/label.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_system.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

// Every modal panel that is shown and not hidden from view under another one.
std::vector<std::string> PanelsInView(Game& game) {
    auto& ui = game.scene().System<engine::UiSystem>();
    std::vector<std::string> seen;
    for (engine::Component* c : game.scene().ComponentsOfType(typeid(engine::UiElement))) {
        auto& element = static_cast<engine::UiElement&>(*c);
        if (element.modal() && element.shown() && !ui.CoveredByModal(element.gameObject()))
            seen.push_back(element.gameObject().name());
    }
    return seen;
}

class PanelStacking : public ScenarioTest {};

// Back on the first start's sign-in question: the exit dialog takes the screen alone, the
// panel under it can no longer be pressed, and it is back as it was once the dialog is
// refused. (Back on a tutorial panel before the run pauses instead, as in a run: see
// tutorial_desktop_test.)
TEST_F(PanelStacking, TheExitDialogStandsAloneOverAnyOtherPanel) {
    struct Case {
        const char* what;
        bool tutorials;
        const char* under;         // the panel shown before Back
        const char* underControl;  // a control on it
    } cases[] = {
        {"the sign-in question", false, "Google", "GoogleYes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game& game = Launch(1, c.tutorials);
        game.Frame();
        if (c.tutorials) {
            ASSERT_TRUE(game.Press("GoogleNo"));
            ASSERT_TRUE(game.Press("Play"));
            ASSERT_TRUE(game.FramesUntil([&] { return game.Shown(c.under); }, 600));
        }
        ASSERT_TRUE(game.Shown(c.under));
        EXPECT_EQ(PanelsInView(game), std::vector<std::string>{c.under});
        const bool pressable = game.Pressable(c.underControl);

        game.input().Back();
        game.Frame();
        ASSERT_TRUE(game.Shown("ExitMenu"));
        EXPECT_TRUE(game.Shown(c.under)) << "the panel under it keeps its own state";
        EXPECT_EQ(PanelsInView(game), std::vector<std::string>{"ExitMenu"});
        auto& ui = game.scene().System<engine::UiSystem>();
        ASSERT_NE(ui.FindControl(c.underControl), nullptr);
        EXPECT_FALSE(ui.Click(*ui.FindControl(c.underControl)))
            << "a control under the dialog answered";

        ASSERT_TRUE(game.Press("No"));
        game.Frame();
        EXPECT_EQ(PanelsInView(game), std::vector<std::string>{c.under});
        EXPECT_EQ(game.Pressable(c.underControl), pressable);
    }
}

// The pause panel names itself in the player's language.
TEST_F(PanelStacking, ThePausePanelHasItsTitleInEachLanguage) {
    const std::pair<const char*, const char*> languages[] = {
        {"English", "Paused"}, {"Spanish", "Pausa"}, {"Deutsch", "Pause"}};
    Game& game = Launch(1);
    ASSERT_NO_FATAL_FAILURE(game.StartRun());
    for (const auto& [code, title] : languages) {
        SCOPED_TRACE(code);
        game.player().idioma = code;
        ASSERT_TRUE(game.Press("Pause"));
        game.Frame();
        ASSERT_TRUE(game.Shown("PauseTitle"));
        engine::Label* label = game.Find("PauseTitle")->GetComponent<engine::Label>();
        EXPECT_EQ(label->text, title);
        EXPECT_EQ(PanelsInView(game), std::vector<std::string>{"PauseMenu"});
        ASSERT_TRUE(game.Press("Resume"));
        game.Frame();
    }
}

// What the pause screen draws sits on its card: nothing floats loose above it.
TEST_F(PanelStacking, ThePausePanelsStarsSitOnItsCard) {
    Game& game = Launch(1);
    ASSERT_NO_FATAL_FAILURE(game.StartRun());
    ASSERT_TRUE(game.Press("Pause"));
    game.Frame();
    engine::GameObject* screen = game.Find("PauseMenu");
    ASSERT_NE(screen, nullptr);
    const engine::PixelRect card =
        screen->transform().GetChild(1)->GetComponent<engine::UiElement>()->ScreenRect();
    for (const char* name : {"ResumeStar", "ResumeStar2"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(game.Shown(name));
        const engine::PixelRect star =
            game.Find(name)->GetComponent<engine::UiElement>()->ScreenRect();
        EXPECT_GE(star.x, card.x);
        EXPECT_GE(star.y, card.y);
        EXPECT_LE(star.x + star.w, card.x + card.w);
        EXPECT_LE(star.y + star.h, card.y + card.h);
    }
}

}  // namespace
}  // namespace scenario
