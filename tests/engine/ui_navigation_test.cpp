/*
 * Drives menus without a pointer, from key and pad events to button clicks. The fixture queues a
 * step or a confirm on the input system, ticks the scene once, then reads the results: the focused
 * control, the names that button listeners appended to a list, and whether a component's Update
 * still saw a tap. The scene lives for a whole test, so the focus one frame leaves is where the
 * next frame starts. The last test runs no frames and checks only how SDL events turn into steps
 * and submits.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/standard_systems.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_system.h"

namespace {

using engine::Button;
using engine::GameObject;
using engine::Vec2;

// What the game's Update sees of the frame's tap, after the interface has had the input.
class TapProbe : public engine::ComponentOf<TapProbe> {
  public:
    // Overwritten on each Update, so it tells of the latest tick only and is read right after
    // Frame.
    void Update() override { sawTap = scene().System<engine::Input>().tap(); }
    bool sawTap = false;
};

// Two screens of buttons; keys and the pad reach the controls of the one on top.
class UiNavigation : public ::testing::Test {
  protected:
    GameObject& Screen(const char* name, int sortOrder) {
        GameObject& o = scene.Create(name);
        auto& e = o.AddComponent<engine::UiElement>();
        e.SetSize({1080, 1920});
        e.SetSortOrder(sortOrder);
        return o;
    }
    Button& Add(GameObject& screen, const std::string& name, float y) {
        GameObject& o = scene.Create(name, &screen);
        auto& e = o.AddComponent<engine::UiElement>();
        e.SetPosition({0, y});
        e.SetSize({400, 120});
        o.AddComponent<engine::Image>();
        Button& b = o.AddComponent<Button>();
        // The listener copies the name, because the reference passed in may be gone by the time
        // the button is pressed.
        b.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    // The keys are fed between frames and reach the controls inside the next one.
    void Frame(int navigate, bool submit) {
        // Zero queues no step; the sign is the direction, +1 for the next control and -1 for the
        // previous one.
        if (navigate) input.Navigate(navigate);
        if (submit) input.KeyTap();
        scene.Tick(1.0f / 60);
    }

    // Declared first because the members below are initialised from it.
    engine::Scene scene{engine::AddStandardSystems};
    engine::Input& input = scene.System<engine::Input>();
    engine::UiSystem& ui = scene.System<engine::UiSystem>();
    TapProbe& probe = scene.Create("probe").AddComponent<TapProbe>();
    std::vector<std::string> clicks;
};

TEST_F(UiNavigation, ConfirmPressesTheFocusedControlOfTheTopScreenAndTakesTheTap) {
    GameObject& below = Screen("below", 0);
    Add(below, "under", 0);
    GameObject& dialog = Screen("dialog", 10);
    Add(dialog, "no", -200);
    Button& skipped = Add(dialog, "hidden option", 0);
    skipped.navigable = false;
    Add(dialog, "yes", 200);

    Frame(0, true);  // without navigation: the first control of the top screen
    EXPECT_EQ(clicks, (std::vector<std::string>{"no"}));
    EXPECT_FALSE(probe.sawTap);  // the game does not also see a jump

    Frame(+1, false);
    EXPECT_EQ(ui.focused()->gameObject().name(), "yes");  // the non-navigable one is passed
    Frame(+1, false);
    EXPECT_EQ(ui.focused()->gameObject().name(), "no");  // and it wraps round
    // Both a step and a confirm in one frame: from "no" the step wraps back to "yes", and the
    // press must land there, so the step has to count before the confirm.
    Frame(-1, true);
    EXPECT_EQ(clicks.back(), "yes");

    // Hiding the focused screen must hand the confirm to the screen below, with no step in
    // between.
    dialog.SetActive(false);
    Frame(0, true);
    EXPECT_EQ(clicks.back(), "under");
}

TEST_F(UiNavigation, WithoutAControlTheConfirmKeyStaysATap) {
    GameObject& play = Screen("play", 0);
    // The only button is taken out of navigation, so the confirm finds no control and the tap goes
    // on to Update.
    Add(play, "pause", 0).navigable = false;
    Frame(0, true);
    EXPECT_TRUE(probe.sawTap);
    EXPECT_TRUE(clicks.empty());
}

TEST(UiNavigationKeys, ArrowsTabAndThePadStepThroughMenus) {
    engine::Scene scene{engine::AddStandardSystems};
    engine::Input& input = scene.System<engine::Input>();
    struct Case {
        SDL_Scancode key;
        Uint16 mod;
        int step;
    };
    for (Case c :
         {Case{SDL_SCANCODE_DOWN, 0, 1}, Case{SDL_SCANCODE_UP, 0, -1}, Case{SDL_SCANCODE_TAB, 0, 1},
          Case{SDL_SCANCODE_TAB, KMOD_LSHIFT, -1}, Case{SDL_SCANCODE_RIGHT, 0, 1}}) {
        // Clears the step left by the case before, so each event is judged alone.
        input.EndFrame();
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = c.key;
        event.key.keysym.mod = c.mod;
        engine::HandleSdlEvent(event, input, 540, 960, 540, 960);
        EXPECT_EQ(input.navigation(), c.step) << SDL_GetScancodeName(c.key);
    }
    input.EndFrame();
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_UP;
    engine::HandleSdlEvent(pad, input, 540, 960, 540, 960);
    EXPECT_EQ(input.navigation(), -1);
    // No EndFrame comes before this press, so the step and the submit share a frame and the next
    // EndFrame must clear both.
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    engine::HandleSdlEvent(pad, input, 540, 960, 540, 960);
    EXPECT_TRUE(input.submitted());
    input.EndFrame();
    EXPECT_EQ(input.navigation(), 0);
    EXPECT_FALSE(input.submitted());
}

}  // namespace
