#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/scene.h"
#include "engine/render/render_system.h"
#include "engine/standard_systems.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_system.h"

namespace {

using engine::CanvasLayout;
using engine::CanvasScaleMode;
using engine::GameObject;
using engine::PixelRect;
using engine::UiElement;
using engine::Vec2;

void ExpectRect(const PixelRect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.w, w);
    EXPECT_FLOAT_EQ(r.h, h);
}

TEST(UiCanvas, ReferenceCanvasMeetsScreensOfOtherShapes) {
    struct Case {
        const char* name;
        int w, h;
        CanvasScaleMode mode;
        float scale, originX, originY, height;
    };
    const Case cases[] = {
        {"reference", 1080, 1920, CanvasScaleMode::kMatchWidth, 1, 0, 0, 1920},
        {"half size", 540, 960, CanvasScaleMode::kFit, 0.5f, 0, 0, 1920},
        {"tall phone, match width", 1080, 2340, CanvasScaleMode::kMatchWidth, 1, 0, 0, 2340},
        {"tall phone, fit", 1080, 2340, CanvasScaleMode::kFit, 1, 0, 210, 1920},
        {"wide window, match width", 1920, 1080, CanvasScaleMode::kMatchWidth, 0.5625f, 656.25f, 0,
         1920},
        {"minimised", 0, 0, CanvasScaleMode::kMatchWidth, 1 / 1920.0f, 0.21875f, 0, 1920},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasLayout layout = CanvasLayout::For(c.w, c.h, c.mode);
        EXPECT_FLOAT_EQ(layout.scale, c.scale);
        EXPECT_NEAR(layout.origin.x, c.originX, 1e-3);
        EXPECT_NEAR(layout.origin.y, c.originY, 1e-3);
        EXPECT_FLOAT_EQ(layout.size.x, 1080);
        EXPECT_NEAR(layout.size.y, c.height, 1e-3);
        EXPECT_TRUE(std::isfinite(layout.ToReference({1, 1}).x));
    }
}

class UiLayout : public ::testing::Test {
  protected:
    GameObject& Element(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position,
                        Vec2 size) {
        GameObject& o = scene.Create(name, parent);
        auto& e = o.AddComponent<UiElement>();
        e.SetAnchor(anchor);
        e.SetPosition(position);
        e.SetSize(size);
        return o;
    }
    GameObject& Picture(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
        GameObject& o = Element(name, parent, {0.5f, 0.5f}, position, size);
        o.AddComponent<engine::Image>();
        return o;
    }
    std::string At(Vec2 point) {
        GameObject* hit = ui.RaycastAt(point);
        return hit ? hit->name() : "nothing";
    }

    // The frame's input pass lays the UI out on the render system's screen, as in the app:
    // both start on the reference canvas.
    UiLayout() { scene.System<engine::RenderSystem>().SetScreenSize(1080, 1920); }

    engine::Scene scene{engine::AddStandardSystems};
    engine::UiSystem& ui = scene.System<engine::UiSystem>();
};

TEST_F(UiLayout, RectsNestByAnchorPivotAndScale) {
    // A panel in the top-left corner, a child anchored to the panel's bottom-right corner.
    GameObject& panel = Element("panel", nullptr, {0, 0}, {100, 50}, {400, 200});
    panel.GetComponent<UiElement>()->SetPivot({0, 0});
    GameObject& child = Element("child", &panel, {1, 1}, {-10, -10}, {60, 40});
    child.GetComponent<UiElement>()->SetPivot({1, 1});
    ExpectRect(panel.GetComponent<UiElement>()->ScreenRect(), 100, 50, 400, 200);
    ExpectRect(child.GetComponent<UiElement>()->ScreenRect(), 430, 200, 60, 40);

    // Scaling the panel about its pivot scales the child and its offset with it.
    panel.transform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(child.GetComponent<UiElement>()->ScreenRect(), 265, 125, 30, 20);

    // On a half-size screen everything halves.
    ui.SetScreenSize(540, 960);
    ExpectRect(child.GetComponent<UiElement>()->ScreenRect(), 132.5f, 62.5f, 15, 10);
}

TEST_F(UiLayout, BottomAnchoredElementsSitAtTheBottomOfATallPhone) {
    ui.SetScreenSize(1080, 2340);
    GameObject& bar = Element("bar", nullptr, {0.5f, 1}, {0, 0}, {1080, 200});
    bar.GetComponent<UiElement>()->SetPivot({0.5f, 1});
    ExpectRect(bar.GetComponent<UiElement>()->ScreenRect(), 0, 2140, 1080, 200);
    ui.SetScaleMode(CanvasScaleMode::kFit);
    ExpectRect(bar.GetComponent<UiElement>()->ScreenRect(), 0, 1930, 1080, 200);
}

TEST_F(UiLayout, AScreenThatFillsItsParentPutsItsTopBarAtTheTopOfATallWindow) {
    // A 360 x 1000 window: the canvas is 1080 x 3000 reference pixels at a third of a pixel.
    ui.SetScreenSize(360, 1000);
    GameObject& screen = Element("screen", nullptr, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    screen.GetComponent<UiElement>()->SetFillParent(true);
    GameObject& bar = Element("bar", &screen, {0.5f, 0}, {0, 0}, {1080, 300});
    bar.GetComponent<UiElement>()->SetPivot({0.5f, 0});
    ExpectRect(screen.GetComponent<UiElement>()->ScreenRect(), 0, 0, 360, 1000);
    ExpectRect(bar.GetComponent<UiElement>()->ScreenRect(), 0, 0, 360, 100);

    // A fixed-size screen stays the reference height, centred: its top bar floats.
    screen.GetComponent<UiElement>()->SetFillParent(false);
    ExpectRect(bar.GetComponent<UiElement>()->ScreenRect(), 0, 180, 360, 100);
}

// A full-screen panel holding a button (with an icon inside) and, after it, an overlay
// that covers the button's right half.
class UiHitTest : public UiLayout {
  protected:
    void SetUp() override {
        panel = &Picture("panel", nullptr, {0, 0}, {1080, 1920});
        button = &Picture("button", panel, {0, 0}, {400, 200});
        button->AddComponent<engine::Button>();
        Picture("icon", button, {-100, 0}, {100, 100});
        overlay = &Picture("overlay", panel, {150, 0}, {100, 400});
        GameObject& caption = Element("caption", panel, {0.5f, 0.5f}, {0, 500}, {600, 100});
        caption.AddComponent<engine::Label>().text = "Only words";
    }
    // Screen points (the canvas is the screen at 1080 x 1920).
    static constexpr Vec2 kIcon{440, 960};
    static constexpr Vec2 kButtonOnly{500, 960};
    static constexpr Vec2 kUnderOverlay{690, 960};
    static constexpr Vec2 kCaption{540, 1460};
    static constexpr Vec2 kBackground{100, 100};

    GameObject* panel = nullptr;
    GameObject* button = nullptr;
    GameObject* overlay = nullptr;
};

TEST_F(UiHitTest, TheTopmostShownTargetWins) {
    EXPECT_EQ(At(kIcon), "icon");
    EXPECT_EQ(At(kButtonOnly), "button");
    EXPECT_EQ(At(kUnderOverlay), "overlay");
    EXPECT_EQ(At(kBackground), "panel");
    // Text alone catches nothing: the panel behind the caption is hit.
    EXPECT_EQ(At(kCaption), "panel");

    overlay->SetActive(false);
    EXPECT_EQ(At(kUnderOverlay), "button");
    overlay->SetActive(true);
    overlay->GetComponent<UiElement>()->raycastTarget = false;
    EXPECT_EQ(At(kUnderOverlay), "button");
    button->GetComponent<UiElement>()->SetEnabled(false);  // hides its subtree too
    EXPECT_EQ(At(kIcon), "panel");
    panel->SetActive(false);
    EXPECT_EQ(At(kIcon), "nothing");
}

TEST_F(UiHitTest, PointerOverUiFollowsWhatIsShown) {
    EXPECT_TRUE(ui.IsPointerOverUi(kBackground));
    panel->GetComponent<UiElement>()->raycastTarget = false;
    EXPECT_FALSE(ui.IsPointerOverUi(kBackground));
    EXPECT_FALSE(ui.IsPointerOverUi(kCaption));
    EXPECT_TRUE(ui.IsPointerOverUi(kButtonOnly));
    button->SetActive(false);
    EXPECT_FALSE(ui.IsPointerOverUi(kButtonOnly));
    EXPECT_FALSE(ui.IsPointerOverUi({-5, -5}));
}

TEST_F(UiHitTest, AHigherSortOrderPutsAnEarlierRootOnTop) {
    GameObject& popup = Picture("popup", nullptr, {0, 0}, {200, 200});
    EXPECT_EQ(At({540, 960}), "popup");
    popup.GetComponent<UiElement>()->SetSortOrder(-1);
    EXPECT_EQ(At({540, 960}), "button");
    panel->GetComponent<UiElement>()->SetSortOrder(-2);
    EXPECT_EQ(At({540, 960}), "popup");
}

// The tree of shown elements is kept between frames; every change that moves, shows, hides,
// adds or removes something, or resizes the canvas, must reach the next hit test.
TEST_F(UiHitTest, TheKeptTreeFollowsEveryChangeThatMatters) {
    EXPECT_EQ(At(kButtonOnly), "button");
    const int64_t built = ui.treeBuilds();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(At(kButtonOnly), "button");
    EXPECT_EQ(ui.treeBuilds(), built);  // nothing changed: nothing built

    UiElement& b = *button->GetComponent<UiElement>();
    GameObject* spare = nullptr;
    struct Case {
        const char* change;
        std::function<void()> make;
        Vec2 probe;
        const char* expected;
    };
    const Case cases[] = {
        {"moved",
         [&] {
             b.SetPosition({-300, 0});
         },
         kButtonOnly, "panel"},
        {"moved back",
         [&] {
             b.SetPosition({0, 0});
         },
         kButtonOnly, "button"},
        {"resized",
         [&] {
             b.SetSize({50, 200});
         },
         kButtonOnly, "panel"},
        {"resized back",
         [&] {
             b.SetSize({400, 200});
         },
         kButtonOnly, "button"},
        {"anchored",
         [&] {
             b.SetAnchor({0, 0.5f});
         },
         kButtonOnly, "panel"},
        {"anchored back",
         [&] {
             b.SetAnchor({0.5f, 0.5f});
         },
         kButtonOnly, "button"},
        {"pivoted",
         [&] {
             b.SetPivot({0, 0.5f});
         },
         kButtonOnly, "panel"},
        {"pivoted back",
         [&] {
             b.SetPivot({0.5f, 0.5f});
         },
         kButtonOnly, "button"},
        {"scaled",
         [&] {
             button->transform().SetLocalScale({0.1f, 1, 1});
         },
         kButtonOnly, "panel"},
        {"scaled back",
         [&] {
             button->transform().SetLocalScale({1, 1, 1});
         },
         kButtonOnly, "button"},
        {"hidden", [&] { button->SetActive(false); }, kButtonOnly, "panel"},
        {"shown", [&] { button->SetActive(true); }, kButtonOnly, "button"},
        {"disabled", [&] { b.SetEnabled(false); }, kButtonOnly, "panel"},
        {"enabled", [&] { b.SetEnabled(true); }, kButtonOnly, "button"},
        {"created on top",
         [&] {
             spare = &Picture("spare", button, {-40, 0}, {50, 50});
         },
         kButtonOnly, "spare"},
        {"moved to another parent", [&] { spare->transform().SetParent(overlay, false); },
         kButtonOnly, "button"},
        {"drawn before the overlay", [&] { overlay->transform().SetSiblingIndex(0); },
         kUnderOverlay, "button"},
        {"drawn after it again", [&] { overlay->transform().SetSiblingIndex(1); }, kUnderOverlay,
         "overlay"},
        {"filling its parent", [&] { b.SetFillParent(true); }, kBackground, "button"},
        {"its own size again", [&] { b.SetFillParent(false); }, kBackground, "panel"},
        {"removed",
         [&] {
             scene.Remove(*overlay);
             scene.Tick(0);
         },
         kUnderOverlay, "button"},
        {"screen halved", [&] { ui.SetScreenSize(540, 960); }, Vec2{250, 480}, "button"},
        {"screen back", [&] { ui.SetScreenSize(1080, 1920); }, Vec2{250, 480}, "panel"},
    };
    for (const Case& c : cases) {
        c.make();
        EXPECT_EQ(At(c.probe), c.expected) << c.change;
    }
    // A hidden subtree that grows an element while hidden shows it once shown.
    panel->SetActive(false);
    EXPECT_EQ(At(kBackground), "nothing");
    Picture("late", panel, {-440, -860}, {100, 100});
    panel->SetActive(true);
    EXPECT_EQ(At(kBackground), "late");
    // So does a hidden last child, which has nothing after it to give it away.
    GameObject& last = Picture("last", panel, {0, -700}, {100, 100});
    EXPECT_EQ(At({540, 260}), "last");
    last.SetActive(false);
    EXPECT_EQ(At({540, 260}), "panel");
    last.SetActive(true);
    EXPECT_EQ(At({540, 260}), "last");
}

// The kept tree hears of changes to the objects it was built from; these changes happen
// where it did not look, or leave those objects looking the same.
TEST_F(UiHitTest, TheKeptTreeFollowsChangesOutsideItsShownParts) {
    // A drawer holds an element while hidden; taken out to the top, it is a screen of its own.
    GameObject& drawer = scene.Create("drawer", panel);
    GameObject& note = Picture("note", &drawer, {-440, -860}, {100, 100});
    drawer.SetActive(false);
    EXPECT_EQ(At(kBackground), "panel");
    note.transform().SetParent(nullptr, false);
    EXPECT_EQ(At(kBackground), "note");

    // A screen held by a plain object is shown and hidden with it.
    GameObject& holder = scene.Create("holder");
    Picture("badge", &holder, {-440, -860}, {100, 100});
    EXPECT_EQ(At(kBackground), "badge");
    holder.SetActive(false);
    EXPECT_EQ(At(kBackground), "note");
    holder.SetActive(true);
    EXPECT_EQ(At(kBackground), "badge");

    // Moved while its screen is hidden, shown where it was moved to.
    panel->SetActive(false);
    EXPECT_EQ(At(kButtonOnly), "nothing");
    button->GetComponent<UiElement>()->SetPosition({-300, 0});
    panel->SetActive(true);
    EXPECT_EQ(At(kButtonOnly), "panel");

    // An element goes at the end of a frame and another comes before the next look: as many
    // elements as before.
    GameObject& hidden = Picture("hidden", &drawer, {0, 0}, {10, 10});
    EXPECT_EQ(At(kBackground), "badge");
    scene.Remove(hidden);
    scene.Tick(0);
    Picture("corner", nullptr, {-440, -860}, {100, 100});
    EXPECT_EQ(At(kBackground), "corner");

    // An object already in the tree becomes an element.
    GameObject& plate = scene.Create("plate", panel);
    EXPECT_EQ(At(kButtonOnly), "panel");
    plate.AddComponent<engine::Image>();
    plate.AddComponent<UiElement>().SetSize({1080, 1920});
    EXPECT_EQ(At(kButtonOnly), "plate");

    // The topmost modal panel, which covers the others.
    EXPECT_EQ(ui.topModal(), nullptr);
    overlay->GetComponent<UiElement>()->SetModal(true);
    EXPECT_EQ(ui.topModal(), overlay);
    overlay->GetComponent<UiElement>()->SetModal(false);
    EXPECT_EQ(ui.topModal(), nullptr);
}

}  // namespace
