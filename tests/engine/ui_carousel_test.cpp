#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/carousel.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_system.h"

namespace {

// The pointer and the widgets only: without a render system the UI keeps the screen size
// the test gives it.
void UiOnly(engine::Scene& scene) {
    scene.AddSystem<engine::Input>();
    scene.AddSystem<engine::UiSystem>();
}

using engine::Carousel;
using engine::GameObject;
using engine::UiElement;
using engine::Vec2;

constexpr float kFrame = 1.0f / 60;
constexpr int kItems = 6;

// Six 300-pixel items, 400 apart, on a carousel across the middle of a 1080 x 1920
// screen (screen pixels are reference pixels).
class UiCarousel : public ::testing::Test {
  protected:
    void SetUp() override {
        root = &scene.Create("shopSliderController");
        root->AddComponent<UiElement>().SetSize({1080, 600});
        carousel = &root->AddComponent<Carousel>();
        carousel->spacing = 400;
        for (int i = 0; i < kItems; ++i) {
            GameObject& item = scene.Create("cape" + std::to_string(i), root);
            item.AddComponent<UiElement>().SetSize({300, 300});
            item.AddComponent<engine::Image>();
        }
        Frame();  // comes into view: the start item is centred
    }
    // One frame of the app: the input fed before it reaches the UI inside the scene's frame.
    void Frame(float seconds = kFrame) { scene.Tick(seconds); }
    void Settle() {
        for (int i = 0; i < 60; ++i) Frame();
    }
    // Drags from x 540 by `dx` in `frames` equal steps, then holds still for `hold` frames
    // and lets go.
    void Swipe(float dx, int frames, int hold = 0) {
        float x = 540;
        input.PointerPress({x, 960});
        Frame();
        for (int i = 0; i < frames; ++i) {
            x += dx / static_cast<float>(frames);
            input.PointerMove({x, 960});
            Frame();
        }
        for (int i = 0; i < hold; ++i) Frame();
        input.PointerRelease({x, 960});
        Frame();
    }
    float CentredOffset() const { return carousel->itemOffset(carousel->currentItem() - 1); }

    engine::Scene scene{UiOnly};
    engine::Input& input = scene.System<engine::Input>();
    GameObject* root = nullptr;
    Carousel* carousel = nullptr;
};

TEST_F(UiCarousel, TheStartItemIsCentredWheneverItIsShownClampedToTheItems) {
    struct Case {
        int startItem;
        int centred;
    };
    const Case cases[] = {{0, 1}, {-4, 1}, {1, 1}, {3, 3}, {6, 6}, {99, kItems}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startItem);
        root->SetActive(false);
        Frame();
        carousel->startItem = c.startItem;
        root->SetActive(true);
        Frame();
        EXPECT_EQ(carousel->currentItem(), c.centred);
        EXPECT_FLOAT_EQ(CentredOffset(), 0);
        EXPECT_FALSE(carousel->isAnimating());
        // The items' elements are placed in a row around the centre.
        EXPECT_FLOAT_EQ(
            root->transform().GetChild(c.centred - 1)->GetComponent<UiElement>()->ScreenRect().x,
            390);
    }
    // Moving away and showing it again brings the start item back.
    carousel->startItem = 2;
    carousel->GoToItem(5, false);
    Frame();
    EXPECT_EQ(carousel->currentItem(), 5);
    root->SetActive(false);
    Frame();
    root->SetActive(true);
    Frame();
    EXPECT_EQ(carousel->currentItem(), 2);
}

TEST_F(UiCarousel, MoveGoesByItemsFromTheCentredOneAndStopsAtTheEnds) {
    Frame();
    struct Case {
        int delta;
        int after;
    };
    const Case cases[] = {{2, 3}, {-1, 2}, {99, kItems}, {1, kItems}, {-99, 1}, {-1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        carousel->Move(c.delta);
        Settle();
        EXPECT_EQ(carousel->currentItem(), c.after);
        EXPECT_FLOAT_EQ(CentredOffset(), 0);
    }
}

TEST_F(UiCarousel, ATweenedMoveAnimatesForAboutAThirdOfASecondOfGameTime) {
    Frame();
    carousel->GoToItem(4, true);
    EXPECT_TRUE(carousel->isAnimating());
    for (int i = 0; i < 6; ++i) Frame();  // 0.1 s
    EXPECT_TRUE(carousel->isAnimating());
    // Ease-out: well past the middle after a third of the time.
    EXPECT_GT(carousel->scrollPosition(), 1.5f);
    EXPECT_LT(carousel->scrollPosition(), 3);

    // Paused game time holds the move.
    scene.time().timeScale = 0;
    float held = carousel->scrollPosition();
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_TRUE(carousel->isAnimating());
    EXPECT_FLOAT_EQ(carousel->scrollPosition(), held);

    scene.time().timeScale = 1;
    for (int i = 0; i < 13; ++i) Frame();  // 0.1 + 0.217 s
    EXPECT_FALSE(carousel->isAnimating());
    EXPECT_EQ(carousel->currentItem(), 4);
    EXPECT_FLOAT_EQ(carousel->scrollPosition(), 3);

    carousel->GoToItem(2, false);
    EXPECT_FALSE(carousel->isAnimating());
    EXPECT_EQ(carousel->currentItem(), 2);
}

TEST_F(UiCarousel, ASwipeSnapsToTheNearestItemAndAFlickCarriesOneFurther) {
    struct Case {
        const char* name;
        float dx;
        int frames;
        int hold;
        int after;
    };
    // From item 3 (the row's position 2); 400 pixels make one item.
    const Case cases[] = {
        {"slow, less than half an item", -150, 30, 0, 3},
        {"slow, more than half an item", -250, 50, 0, 4},
        {"slow the other way", 250, 50, 0, 2},
        {"quick flick left", -180, 3, 0, 4},
        {"quick flick right", 180, 3, 0, 2},
        {"a flick that stopped before the release", -180, 3, 12, 3},
        {"a long fast drag", -700, 5, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        carousel->GoToItem(3, false);
        Frame();
        Swipe(c.dx, c.frames, c.hold);
        EXPECT_TRUE(carousel->isAnimating());
        Settle();
        EXPECT_FALSE(carousel->isAnimating());
        EXPECT_EQ(carousel->currentItem(), c.after);
        EXPECT_FLOAT_EQ(CentredOffset(), 0);
    }
}

TEST_F(UiCarousel, AFlickPastTheLastItemStaysOnIt) {
    carousel->GoToItem(kItems, false);
    Frame();
    Swipe(-180, 3);
    Settle();
    EXPECT_EQ(carousel->currentItem(), kItems);
}

TEST_F(UiCarousel, WithSwipesOffThePointerMovesNothing) {
    carousel->GoToItem(3, false);
    Frame();
    carousel->swipeEnabled = false;
    Swipe(-600, 20);
    EXPECT_FALSE(carousel->isAnimating());
    EXPECT_FLOAT_EQ(carousel->scrollPosition(), 2);

    // Switched off in the middle of a drag: the row goes back to an item and stays.
    carousel->swipeEnabled = true;
    input.PointerPress({540, 960});
    Frame();
    input.PointerMove({400, 960});
    Frame();
    EXPECT_TRUE(carousel->isDragging());
    carousel->swipeEnabled = false;
    input.PointerMove({100, 960});
    Frame();
    EXPECT_FALSE(carousel->isDragging());
    input.PointerRelease({100, 960});
    Settle();
    EXPECT_EQ(carousel->currentItem(), 3);
}

TEST_F(UiCarousel, AButtonOnAnItemIsClickedByATapButNotByASwipe) {
    carousel->GoToItem(1, false);
    Frame();
    int clicks = 0;
    root->transform().GetChild(0)->AddComponent<engine::Button>().AddListener([&] { ++clicks; });
    input.PointerPress({540, 960});
    Frame();
    input.PointerRelease({545, 960});
    Frame();
    EXPECT_EQ(clicks, 1);
    Swipe(-100, 5);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
