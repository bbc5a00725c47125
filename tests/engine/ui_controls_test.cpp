/*
 * Drives buttons, sliders and images in a scene that holds just an Input and a UiSystem, and
 * checks what comes out as clicks, values, looks and draw order. The fixture places elements on
 * the canvas, feeds pointer events to Input and ticks the scene, because the controls react to the
 * pointer inside a tick. Other tests go round the pointer and call Click, Draw or ForEachWidget on
 * the UiSystem directly. Listeners write into counters and vectors, which are then compared with
 * tables; objects shared by a table's cases carry their state from one case to the next unless it
 * is reset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_system.h"

namespace {

// The pointer and the widgets only: without a render system the UI keeps the screen size
// the test gives it.
void UiOnly(engine::Scene& scene) {
    scene.AddSystem<engine::Input>();
    scene.AddSystem<engine::UiSystem>();
}

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Slider;
using engine::UiElement;
using engine::Vec2;

const char* kSquareSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><rect width="100" )"
    R"(height="100" fill="#fff"/></svg>)";

// A 1080 x 1920 screen, so screen pixels are reference pixels.
class UiControls : public ::testing::Test {
  protected:
    // With the default anchor, position is the offset of the element's centre from the centre of
    // the screen: 400 x 200 at {0, 0} spans x 340 to 740 and y 860 to 1060. That puts kCentre
    // inside and kOutside well clear of it.
    GameObject& Element(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
        GameObject& o = scene.Create(name, parent);
        auto& e = o.AddComponent<UiElement>();
        e.SetPosition(position);
        e.SetSize(size);
        return o;
    }
    // "play": a 400 x 200 button at the centre, counting its clicks.
    Button& PlayButton() {
        GameObject& o = Element("play", nullptr, {0, 0}, {400, 200});
        o.AddComponent<engine::Image>().sprite = engine::MakeSprite("square", kSquareSvg);
        Button& b = o.AddComponent<Button>();
        // The listener writes to the fixture's counter, so every button made here adds to the same
        // `clicks`.
        b.AddListener([this] { ++clicks; });
        return b;
    }
    // The pointer is fed between frames and reaches the controls inside the next one.
    void Frame(Vec2 at, bool press, bool release) {
        // A press or a release brings its own position, so a plain move is sent when neither is
        // asked for. The press goes before the release, and the tick comes last so that it sees
        // what was fed.
        if (press) input.PointerPress(at);
        if (!press && !release) input.PointerMove(at);
        if (release) input.PointerRelease(at);
        scene.Tick(1.0f / 60);
    }
    // Takes two ticks: the button is seen held in the first and let go in the second.
    void Tap(Vec2 at) {
        Frame(at, true, false);
        Frame(at, false, true);
    }

    static constexpr Vec2 kCentre{540, 960};
    static constexpr Vec2 kOutside{100, 100};

    engine::Scene scene{UiOnly};
    // These references must stay below `scene`: members are initialised in the order they are
    // declared, and the systems are looked up in the scene that UiOnly has already filled.
    engine::UiSystem& ui = scene.System<engine::UiSystem>();
    engine::Input& input = scene.System<engine::Input>();
    int clicks = 0;
};

TEST_F(UiControls, AClickIsAPressAndAReleaseOverTheSameButton) {
    PlayButton();
    struct Case {
        const char* name;
        std::vector<std::pair<Vec2, int>> steps;  // 1 press, 0 move, -1 release
        int clicks;
    };
    // What counts is where the press and the release land. Going off to {100, 100} and back in
    // between still gives 1 click, while letting go there gives 0.
    const Case cases[] = {
        {"press and release over it", {{kCentre, 1}, {kCentre, -1}}, 1},
        {"released elsewhere", {{kCentre, 1}, {kOutside, -1}}, 0},
        {"pressed elsewhere", {{kOutside, 1}, {kCentre, -1}}, 0},
        {"dragged off and back", {{kCentre, 1}, {kOutside, 0}, {kCentre, 0}, {kCentre, -1}}, 1},
        {"pressed and released in one frame", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The button and its counter live through all the cases, so the count starts afresh for
        // each.
        clicks = 0;
        // Every step in the table costs a tick, so a press and a release within one tick are fed
        // by hand; the loop below then has no steps to run.
        if (c.steps.empty()) {
            input.PointerPress(kCentre);
            input.PointerRelease(kCentre);
            scene.Tick(1.0f / 60);
        }
        for (auto [at, kind] : c.steps) Frame(at, kind == 1, kind == -1);
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(UiControls, TheHeldButtonLooksPressedOnlyWhileThePointerIsOverIt) {
    Button& play = PlayButton();
    Frame(kCentre, true, false);
    EXPECT_EQ(play.state(), Button::State::kPressed);
    // The pointer is still held and has merely moved away. The next frame brings it back without a
    // new press, and the button must look pressed again.
    Frame(kOutside, false, false);
    EXPECT_EQ(play.state(), Button::State::kNormal);
    Frame(kCentre, false, false);
    EXPECT_EQ(play.state(), Button::State::kPressed);
    // The pointer stays over the button after the release, yet the look returns to normal.
    Frame(kCentre, false, true);
    EXPECT_EQ(play.state(), Button::State::kNormal);
}

TEST_F(UiControls, AButtonOutOfPlayIgnoresThePointerAndThePressOfTheDriver) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; both objects are
        // passed in and each case uses the one it needs.
        void (*disable)(GameObject& button, GameObject& cover);
    };
    const Case cases[] = {
        {"not interactable",
         [](GameObject& b, GameObject&) { b.GetComponent<Button>()->interactable = false; }},
        {"hidden", [](GameObject& b, GameObject&) { b.SetActive(false); }},
        {"button component off",
         [](GameObject& b, GameObject&) { b.GetComponent<Button>()->enabled = false; }},
        {"covered by a later panel", [](GameObject&, GameObject& cover) { cover.SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A scene of its own for each case, so that a button disabled by one case cannot make the
        // next one pass.
        engine::Scene local{UiOnly};
        auto& localUi = local.System<engine::UiSystem>();
        auto& localInput = local.System<engine::Input>();
        GameObject& b = local.Create("play");
        b.AddComponent<UiElement>().SetSize({400, 200});
        b.AddComponent<engine::Image>();
        int count = 0;
        b.AddComponent<Button>().AddListener([&count] { ++count; });
        // Created after the button, so it lies above it, and large enough to cover the screen. It
        // starts inactive so that it blocks the pointer in the last case alone.
        GameObject& cover = local.Create("cover");
        cover.AddComponent<UiElement>().SetSize({1080, 1920});
        cover.AddComponent<engine::Image>();
        cover.SetActive(false);

        c.disable(b, cover);
        localInput.PointerPress(kCentre);
        localInput.PointerRelease(kCentre);
        local.Tick(1.0f / 60);
        EXPECT_EQ(count, 0);
        // The lookup must still return a button that is hidden, covered or off; otherwise the
        // refusals below would not be what is tested.
        Button* found = localUi.FindControl("play");
        ASSERT_EQ(found, b.GetComponent<Button>());
        EXPECT_FALSE(localUi.Click(*found));
        // A refused press must leave nothing waiting, which the tick after it confirms through the
        // unchanged count.
        EXPECT_FALSE(localUi.QueuePress(*found));
        local.Tick(1.0f / 60);
        EXPECT_EQ(count, 0);
    }
}

TEST_F(UiControls, TheDriversPressClicksThroughTheButtonsOwnIconAndCaption) {
    Button& play = PlayButton();
    // Both children lie over the middle of the button, where a press lands. Being its descendants,
    // they must not block it as the cover panel does in the test above.
    GameObject& icon = Element("icon", &play.gameObject(), {0, 0}, {100, 100});
    icon.AddComponent<engine::Image>();
    Element("caption", &play.gameObject(), {0, 0}, {400, 200}).AddComponent<engine::Label>().text =
        "Jugar";
    // No tick follows: Click runs the listeners before it returns, and leaves the button in its
    // normal state instead of held.
    EXPECT_TRUE(ui.Click(play));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(play.state(), Button::State::kNormal);
}

TEST_F(UiControls, FindControlPrefersAShownButtonAmongNamesakes) {
    // The hidden namesake is made first, so a search that took the first match would return the
    // wrong button.
    GameObject& hidden = Element("close", nullptr, {0, 0}, {10, 10});
    hidden.AddComponent<Button>();
    hidden.SetActive(false);
    GameObject& shown = Element("close", nullptr, {0, 0}, {10, 10});
    shown.AddComponent<Button>();
    EXPECT_EQ(ui.FindControl("close"), shown.GetComponent<Button>());
    EXPECT_EQ(ui.FindControl("open"), nullptr);
    // The name exists, but on buttons, so a search for a slider must come back empty.
    EXPECT_EQ(ui.FindSlider("close"), nullptr);
}

TEST_F(UiControls, AListenerMayHideItsButtonAndDropItsListeners) {
    Button& play = PlayButton();
    // This listener changes the very list that is being called. The counting listener from
    // PlayButton was added earlier and has run by then, so the click counts 1; afterwards the list
    // holds just the empty lambda.
    play.AddListener([&play] {
        play.gameObject().SetActive(false);
        play.onClick.RemoveAllListeners();
        play.AddListener([] {});
    });
    EXPECT_TRUE(ui.Click(play));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(play.onClick.listenerCount(), 1);
    // The first click made the button inactive, so a second one is refused.
    EXPECT_FALSE(ui.Click(play));
}

TEST_F(UiControls, TheDisabledLookIsClearlyGreyed) {
    Button& play = PlayButton();
    engine::NullRenderBackend backend(1080, 1920);
    backend.SetRecording(true);
    // Each call expects exactly one draw, so it relies on BeginFrame to drop the draws of the
    // frame before. An ASSERT cannot be used in a lambda that returns a value, hence the guard
    // against an empty list.
    auto drawnTint = [&] {
        backend.BeginFrame({});
        ui.Draw(backend);
        EXPECT_EQ(backend.draws().size(), 1u);
        return backend.draws().empty() ? Color{} : backend.draws().front().tint;
    };
    Color normal = drawnTint();
    // No tick comes between this and the next draw, so Draw itself must pick up the change.
    play.interactable = false;
    Color greyed = drawnTint();
    EXPECT_EQ(normal, (Color{1, 1, 1, 1}));
    EXPECT_LT(greyed.r, 0.6f);
    EXPECT_LT(greyed.a, 0.75f);
    EXPECT_EQ(greyed.r, greyed.g);
}

TEST_F(UiControls, DrawingFollowsSortOrderThenTheHierarchy) {
    // The red channel serves as a name tag: it is read back from the recorded draws to tell which
    // image was drawn when.
    auto tinted = [&](const std::string& name, GameObject* parent, float r) -> GameObject& {
        GameObject& o = Element(name, parent, {0, 0}, {100, 100});
        auto& image = o.AddComponent<engine::Image>();
        image.sprite = engine::MakeSprite(name, kSquareSvg);
        image.color = {r, 0, 0, 2};  // alpha held above 1 draws as opaque
        return o;
    };
    GameObject& front = tinted("front", nullptr, 0.9f);
    // Made first, yet sort order 1 moves it behind `back` in the drawing sequence. Its child is
    // given no order of its own and must follow it.
    front.GetComponent<UiElement>()->SetSortOrder(1);
    GameObject& back = tinted("back", nullptr, 0.1f);
    tinted("backChild", &back, 0.2f);
    tinted("backSibling", nullptr, 0.3f).SetActive(false);
    tinted("frontChild", &front, 0.8f);

    engine::NullRenderBackend backend(1080, 1920);
    backend.SetRecording(true);
    backend.BeginFrame({});
    ui.Draw(backend);
    std::vector<float> order;
    for (const auto& draw : backend.draws()) {
        // The vectors are compared exactly, so the tint is rounded to one decimal to get back the
        // literal it was made from.
        order.push_back(std::round(draw.tint.r * 10) / 10);
        EXPECT_FLOAT_EQ(draw.tint.a, 1);
    }
    // Back, its child, then front and its child: a parent is drawn before its children, and the
    // inactive 0.3 is missing.
    EXPECT_EQ(order, (std::vector<float>{0.1f, 0.2f, 0.9f, 0.8f}));
}

TEST_F(UiControls, SliderValuesAreClampedAndListenersHearOnlyChanges) {
    GameObject& o = Element("music", nullptr, {0, 0}, {600, 60});
    Slider& slider = o.AddComponent<Slider>();
    std::vector<float> heard;
    slider.onValueChanged.AddListener([&heard](float v) { heard.push_back(v); });
    struct Case {
        float in;
        float out;
    };
    // Six calls give five notices, because the second 0.25 changes nothing. NAN is taken as 0, and
    // the last 1 is heard since the value had dropped to 0 before it.
    const Case cases[] = {{0.25f, 0.25f}, {0.25f, 0.25f}, {-1, 0}, {7, 1}, {NAN, 0}, {1, 1}};
    for (const Case& c : cases) {
        slider.SetValue(c.in);
        EXPECT_FLOAT_EQ(slider.value, c.out) << "in " << c.in;
    }
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 0, 1, 0, 1}));
    slider.value = 3;  // the field clamps too, silently
    EXPECT_FLOAT_EQ(slider.value, 1);
    slider.value = NAN;
    EXPECT_FLOAT_EQ(slider.value, 0);
    EXPECT_EQ(heard.size(), 5u);
}

TEST_F(UiControls, DraggingAlongTheTrackSetsTheSlider) {
    // The track runs from x 240 to 840.
    GameObject& o = Element("music", nullptr, {0, 0}, {600, 60});
    Slider& slider = o.AddComponent<Slider>();
    // (390 - 240) / 600 = 0.25: the press alone sets the value, without any drag. The track is 60
    // high, so y 960 is on it and 1500 is not.
    Frame({390, 960}, true, false);
    EXPECT_FLOAT_EQ(slider.value, 0.25f);
    // Off the track's height the drag still follows x; past the end it stops at 1.
    Frame({690, 1500}, false, false);
    EXPECT_FLOAT_EQ(slider.value, 0.75f);
    // The release still applies its own position, taking the value from 0.75 to 1. The move after
    // it goes to the left end and must change nothing, as the drag is over.
    Frame({2000, 1500}, false, true);
    EXPECT_FLOAT_EQ(slider.value, 1);
    Frame({240, 1500}, false, false);
    EXPECT_FLOAT_EQ(slider.value, 1);

    slider.interactable = false;
    // On a live slider x 300 would give 60 / 600 = 0.1, so an unchanged 1 shows that the press was
    // ignored.
    Frame({300, 960}, true, false);
    Frame({300, 960}, false, true);
    EXPECT_FLOAT_EQ(slider.value, 1);
}

// Writes every float field it is offered.
class FloatWriter : public engine::FieldVisitor {
  public:
    explicit FloatWriter(float value) : value_(value) {}
    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, int&) override {}
    void Field(std::string_view, int64_t&) override {}
    // The field arrives by reference, so assigning to it is how a visitor writes.
    void Field(std::string_view, float& v) override { v = value_; }
    void Field(std::string_view, std::string&) override {}
    void ReadOnly(std::string_view, double) override {}
    void ReadOnly(std::string_view, std::string_view) override {}

  private:
    float value_;
};

// Writes one float field by its name.
class NamedFloatWriter : public FloatWriter {
  public:
    NamedFloatWriter(std::string_view name, float value) : FloatWriter(value), name_(name) {}
    // Declaring one Field here hides the base class's other overloads of that name, so the using
    // declaration below brings them back.
    void Field(std::string_view name, float& v) override {
        if (name == name_) FloatWriter::Field(name, v);
    }
    using FloatWriter::Field;

  private:
    // A view, not a copy: the text must outlive the writer, as the string literals in the tests
    // do.
    std::string_view name_;
};

// The UI keeps its tree of shown elements from frame to frame: a change made between two
// frames, however it is made, must reach the press of the next.
TEST_F(UiControls, AChangeBetweenFramesReachesTheNextFramesPress) {
    Button& play = PlayButton();
    UiElement& element = *play.GetComponent<UiElement>();
    // Made after the button, so it lies above it once it is shown.
    GameObject& cover = Element("cover", nullptr, {0, 0}, {1080, 1920});
    cover.AddComponent<engine::Image>();
    cover.SetActive(false);
    GameObject& holder = scene.Create("holder");
    auto write = [&element](std::string_view field, float value) {
        NamedFloatWriter writer(field, value);
        element.Reflect(writer);
    };
    struct Case {
        const char* change;
        std::function<void()> make;
        int clicks;
    };
    // The cases build on one another and their order matters: most changes are undone by the case
    // after them. Position 500, for example, moves the button to x 840 to 1240, away from the tap
    // at 540, and the next case writes 0 to bring it back.
    const Case cases[] = {
        {"nothing", [] {}, 1},
        {"moved off through its field table", [&] { write("position.x", 500); }, 0},
        {"moved back through its field table", [&] { write("position.x", 0); }, 1},
        {"anchored to the left edge through its field table", [&] { write("anchor.x", 0); }, 0},
        {"anchored at the centre again", [&] { write("anchor.x", 0.5f); }, 1},
        {"covered", [&] { cover.SetActive(true); }, 0},
        {"uncovered", [&] { cover.SetActive(false); }, 1},
        {"put into a hidden holder",
         [&] {
             // Hidden before the button moves in, so the move itself is what takes the button out
             // of play.
             holder.SetActive(false);
             play.transform().SetParent(&holder);
         },
         0},
        {"its holder shown", [&] { holder.SetActive(true); }, 1},
        {"switched off", [&] { element.SetEnabled(false); }, 0},
        {"switched on", [&] { element.SetEnabled(true); }, 1},
    };
    for (const Case& c : cases) {
        scene.Tick(1.0f / 60);  // the tree as it stands is built in this frame
        c.make();
        clicks = 0;
        Tap(kCentre);
        EXPECT_EQ(clicks, c.clicks) << c.change;
    }
}

TEST_F(UiControls, SettingTheSliderFromOutsideClampsAndNotifies) {
    Slider& slider = Element("sfx", nullptr, {0, 0}, {600, 60}).AddComponent<Slider>();
    int heard = 0;
    slider.onValueChanged.AddListener([&heard](float) { ++heard; });
    // Offers 4 to every float field that Reflect shows. Unlike a plain assignment to `value`,
    // which tells no listener, this way in must clamp to 1 and notify once.
    FloatWriter writer(4);
    slider.Reflect(writer);
    EXPECT_FLOAT_EQ(slider.value, 1);
    EXPECT_EQ(heard, 1);
}

TEST_F(UiControls, EveryWidgetIsListedShownOrHiddenWithItsKind) {
    GameObject& menu = Element("menu", nullptr, {0, 0}, {1080, 1920});
    menu.SetActive(false);
    Element("title", &menu, {0, 0}, {10, 10}).AddComponent<engine::Label>();
    Element("ok", &menu, {0, 0}, {10, 10}).AddComponent<Button>();
    Element("volume", &menu, {0, 0}, {10, 10}).AddComponent<Slider>();
    Element("logo", nullptr, {0, 0}, {10, 10}).AddComponent<engine::Image>();
    std::vector<std::string> listed;
    ui.ForEachWidget([&listed](GameObject& o, engine::WidgetKind kind) {
        listed.push_back(o.name() + ":" + engine::WidgetKindName(kind));
    });
    // An element with no widget on it is listed as a panel. A parent comes before its children,
    // these in the order they were made, and the inactive menu keeps none of them off the list.
    EXPECT_EQ(listed, (std::vector<std::string>{"menu:panel", "title:label", "ok:button",
                                                "volume:slider", "logo:image"}));
}

}  // namespace
