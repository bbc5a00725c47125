// The options screen's buttons that carry an icon beside their caption, drawn for real: on a
// tall and a narrow screen and in each language, the icon and the caption's text stand side
// by side on one line inside the button.
#include <string>
#include <vector>

#include "app/offscreen_window.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_system.h"
#include "tests/scenario/drawn_text.h"
#include "tests/scenario/scenario_fixture.h"
#include "tests/support/press_in_frame.h"

namespace scenario {
namespace {

// Runs the game in an offscreen window at a given size and language, opens the options screen and
// measures the buttons that have both an icon and a caption. A Look is the test's parameter, and
// IconButtonsUnder walks the screen's objects and returns the pairs to compare. A caption's
// texture has a size only once it is drawn, so the render has to come before the measuring. Each
// look launches a game of its own.
struct Look {
    int width;
    int height;
    const char* lang;
};

// Compares left and right edges alone, so height plays no part. Touching the edge counts as
// inside: x 10 with width 20 fits an outer right edge of 30.
bool Inside(const engine::PixelRect& inner, const engine::PixelRect& outer) {
    return inner.x >= outer.x && inner.x + inner.w <= outer.x + outer.w;
}

// The button's own children: its icon (a picture) and its caption (a label).
struct IconButton {
    engine::Button* button = nullptr;
    engine::UiElement* icon = nullptr;
    engine::Label* caption = nullptr;
};

// Walks the tree with a stack, so callers should not rely on the order of the result. Only a
// button's direct children are looked at; one lacking either part is left out, and of several
// icons or labels the last child wins.
std::vector<IconButton> IconButtonsUnder(engine::GameObject& root) {
    std::vector<IconButton> found;
    std::vector<engine::GameObject*> todo{&root};
    while (!todo.empty()) {
        engine::GameObject* object = todo.back();
        todo.pop_back();
        for (engine::GameObject* child : object->transform().children()) todo.push_back(child);
        auto* button = object->GetComponent<engine::Button>();
        if (!button) continue;
        IconButton entry{button};
        for (engine::GameObject* child : object->transform().children()) {
            if (child->GetComponent<engine::Image>())
                entry.icon = child->GetComponent<engine::UiElement>();
            if (auto* label = child->GetComponent<engine::Label>()) entry.caption = label;
        }
        if (entry.icon && entry.caption) found.push_back(entry);
    }
    return found;
}

class OptionsIconButtons : public ScenarioTest, public ::testing::WithParamInterface<Look> {};

TEST_P(OptionsIconButtons, ShowIconAndCaptionSideBySide) {
    const Look look = GetParam();
    app::OffscreenWindow window;
    std::string error;
    ASSERT_TRUE(window.Open(look.width, look.height, error)) << error;
    app::Options options = Game::MakeOptions(1, dataDir());
    options.screenWidth = look.width;
    options.screenHeight = look.height;
    options.screenGiven = true;
    options.lang = look.lang;
    {
        // The inner block destroys the game before the window it draws to.
        app::GameApp game(options);
        ASSERT_TRUE(game.AttachWindow(window.window(), /*software=*/true, error)) << error;
        auto& ui = game.scene().System<engine::UiSystem>();
        game.Frame(game.frameTime());
        ASSERT_TRUE(test_support::PressInNextFrame(game, "Options"));
        // With the opening frame and the press's own frame this makes 81 frames before the single
        // render.
        for (int i = 0; i < 79; ++i) game.Frame(game.frameTime());
        game.Render();

        engine::GameObject* screen = nullptr;
        for (engine::Component* c : game.scene().components())
            if (c->gameObject().name() == "OptionsScreen") screen = &c->gameObject();
        ASSERT_NE(screen, nullptr);
        const std::vector<IconButton> buttons = IconButtonsUnder(*screen);
        EXPECT_GE(buttons.size(), 5u) << "the scores' two and the contact section's three";
        for (const IconButton& b : buttons) {
            const std::string& name = b.button->gameObject().name();
            SCOPED_TRACE(name + " \"" + b.caption->text + "\"");
            // An undrawn caption would pass the height limit below with a height of zero, so the
            // test stops here first.
            ASSERT_GT(b.caption->textureWidth(), 0) << "the caption was never drawn";
            const engine::PixelRect icon = b.icon->ScreenRect();
            const engine::PixelRect text = TextRect(ui, *b.caption);
            const engine::PixelRect face =
                b.button->GetComponent<engine::UiElement>()->ScreenRect();
            EXPECT_FALSE(Overlap(icon, text))
                << "icon " << Describe(icon) << ", text " << Describe(text);
            EXPECT_LE(icon.x + icon.w, text.x) << "the icon stands before its caption";
            EXPECT_TRUE(Inside(icon, face)) << Describe(icon) << " in " << Describe(face);
            EXPECT_TRUE(Inside(text, face)) << Describe(text) << " in " << Describe(face);
            // A caption broken onto a second line no longer sits beside its icon.
            const float line =
                b.caption->fontSize * game.scene().System<engine::UiSystem>().canvas().scale;
            // Font size times canvas scale is one line in pixels: size 40 at scale 0.5 gives 20
            // and a limit of 32, which two lines of 20 exceed.
            EXPECT_LT(static_cast<float>(b.caption->textureHeight()), 1.6f * line);
        }
    }
}

const Look kLooks[] = {
    {1080, 1920, "en"}, {1080, 1920, "es"}, {1080, 1920, "de"},
    {360, 1000, "en"},  {360, 1000, "es"},  {360, 1000, "de"},
};

INSTANTIATE_TEST_SUITE_P(Screens, OptionsIconButtons, ::testing::ValuesIn(kLooks),
                         [](const auto& param) {
                             // Gives names such as 1080x1920_en. GoogleTest takes only letters,
                             // digits and underscores here, and no two looks may share a name.
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height) + "_" + param.param.lang;
                         });

}  // namespace
}  // namespace scenario
