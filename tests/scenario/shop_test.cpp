// The cape shop and the star shop in the real scene: the camera's climbs, the carousel's
// start, the buttons for each kind of cape, buying, equipping and what reaches the save.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/carousel.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_system.h"
#include "game/capes/cape_table.h"
#include "game/common/comfort.h"
#include "game/persistence/generic_save.h"
#include "game/services/games_service.h"
#include "game/services/gpgs_ids.h"
#include "game/shop/purchase_show.h"
#include "game/shop/shop_sprites.h"
#include "game/shop/shop_tuning.h"
#include "game/world/sprite_selector.h"
#include "game/world/terrain_generator.h"
#include "tests/scenario/drawn_text.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario {
namespace {

using game::Cape;

constexpr int kShopLimit = 600;

class ShopScreens : public ScenarioTest {
  protected:
    game::ShopSprites& Shop() { return *game().scene().FindObjectOfType<game::ShopSprites>(); }
    engine::Carousel& Carousel() { return *game().scene().FindObjectOfType<engine::Carousel>(); }
    bool AtRest() { return Shop().CentredItem() >= 0 && !Carousel().isAnimating(); }

    // Up to the cape shop, until it shows its centred cape.
    void OpenShop() {
        Game& g = game();
        g.Frame();
        ASSERT_TRUE(g.Press("Shop"));
        ASSERT_TRUE(g.FramesUntil([&] { return g.Shown("ShopMenu") && AtRest(); }, kShopLimit))
            << "the cape shop never opened";
        g.Frame();
    }
    // Centres a cape with a tweened move and lets the shop show it.
    void Browse(Cape cape) {
        Carousel().GoToItem(static_cast<int>(cape) + 1, true);
        game().Frame();
        ASSERT_TRUE(game().FramesUntil([&] { return AtRest(); }, 120));
        game().Frame();
    }
    void Own(Cape cape) { game().player().capeBought[static_cast<size_t>(cape)] = true; }
    void Wear(Cape cape) {
        for (const game::CapeRow& each : game::kCapes)
            game().player().capeWorn[each.cape] = each.cape == cape;
    }
    int EquippedCount() {
        int n = 0;
        for (const game::CapeRow& each : game::kCapes) n += game().player().capeWorn[each.cape];
        return n;
    }
    engine::Label& CaptionOf(const game::ButtonRef& button) {
        return *button->transform().GetChild(0)->GetComponent<engine::Label>();
    }
    int UnlockCalls() { return game().scene().System<game::GamesService>().unlockRequests(); }
    // A finger's click on the control, inside the next frame.
    void ClickInFrame(const char* control) {
        engine::Button* button = game().scene().System<engine::UiSystem>().FindControl(control);
        ASSERT_TRUE(button) << control;
        const engine::PixelRect rect = button->GetComponent<engine::UiElement>()->ScreenRect();
        const engine::Vec2 centre{rect.x + rect.w / 2, rect.y + rect.h / 2};
        game().input().PointerPress(centre);
        game().input().PointerRelease(centre);
        game().Frame();
    }
};

// Frames in which the camera moved after a press, and when the screen at the end of the way
// appeared, counted from the last of those frames.
struct Climb {
    int moves = 0;
    int shownAfterLastMove = -1;
};

Climb Measure(Game& game, const char* control, const char* arrival) {
    Climb climb;
    float last = game.camera().position().y;
    int sinceMove = 0;
    EXPECT_TRUE(game.Press(control)) << control;
    // The press's own frame may make the first step (the way down from the star shop does),
    // one step like every later frame's.
    if (game.camera().position().y != last) {
        ++climb.moves;
        last = game.camera().position().y;
    }
    for (int i = 0; i < kShopLimit && climb.shownAfterLastMove < 0; ++i) {
        if (game.Shown(arrival) && climb.moves > 0) climb.shownAfterLastMove = sinceMove;
        game.Frame();
        ++sinceMove;
        float y = game.camera().position().y;
        if (y != last) {
            ++climb.moves;
            sinceMove = 0;
            last = y;
        }
    }
    return climb;
}

TEST_F(ShopScreens, TheCameraClimbsAndComesBackInTheFramesOfItsRule) {
    struct Case {
        const char* open;
        const char* panel;
        int panelAfter;  // frames from the last step up to the panel
        const char* back;
    };
    // The cape shop's panel waits a quarter of a second (15 frames at 60 fps) after the
    // camera has arrived; the star shop's comes at once. Both ways home show the start screen
    // in the frame after the last step down.
    const Case cases[] = {
        {"Shop", "ShopMenu", 16, "ShopBack"},
        {"MoneyShop", "StarsShop", 1, "StarsShopBack"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        Game& g = Launch();
        g.Frame();
        ASSERT_LT(g.camera().position().y, game::tuning::kStartArrivedY);
        Climb up = Measure(g, c.open, c.panel);
        EXPECT_EQ(up.moves, 62);
        EXPECT_EQ(up.shownAfterLastMove, c.panelAfter);
        EXPECT_GT(g.camera().position().y, game::tuning::kShopArrivedY);
        EXPECT_FALSE(g.Shown("Play"));
        g.Frames(30);
        // The climb stops just past 48, from where the way down takes 106 frames; from the
        // shops' own height of 50 it takes 107.
        g.camera().SetPosition({0, game::tuning::kShopCameraY, -10});
        Climb down = Measure(g, c.back, "Play");
        EXPECT_EQ(down.moves, 107);
        EXPECT_EQ(down.shownAfterLastMove, 1);
        EXPECT_LT(g.camera().position().y, game::tuning::kStartArrivedY);
        EXPECT_FALSE(g.Shown(c.panel));
        EXPECT_TRUE(g.Pressable("Shop") && g.Pressable("MoneyShop") && g.Shown("Title"));
    }
}

TEST_F(ShopScreens, TheCarouselOpensOnTheEquippedCape) {
    for (const game::CapeRow& cape : game::kCapes) {
        SCOPED_TRACE(static_cast<int>(cape.cape));
        Launch();
        game().Frame();
        Own(cape.cape);
        Wear(cape.cape);
        OpenShop();
        EXPECT_EQ(Carousel().currentItem(), static_cast<int>(cape.cape) + 1);
        EXPECT_EQ(Shop().CentredItem(), static_cast<int>(cape.cape));
        const auto& texts = *game().scene().FindObjectOfType<game::Traductions>();
        EXPECT_EQ(Shop().capeName->text, texts.*cape.title);
    }
}

// A cape to buy shows its price on the buy button; an owned one shows "Owned" in its place,
// and the one worn "Equipped" with a check mark, never a grey price.
TEST_F(ShopScreens, EachKindOfCapeSetsTheBuyAndEquipButtons) {
    struct Case {
        const char* what;
        Cape shown;
        bool ownedKirby;
        int money;
        bool buyShown, buyEnabled;
        float buyAlpha;
        bool equipEnabled;
        float equipAlpha;
        const char* mark;  // null: no mark
        bool check;
    };
    const int journey = game::CapeOf(game::Cape::journey).price;
    const Case cases[] = {
        {"the owned, worn nimbus", Cape::nimbus, false, 0, false, false, 1, false, 0.5f, "Equipped",
         true},
        {"journey for too few stars", Cape::journey, false, journey - 1, true, false, 1, false,
         0.5f, nullptr, false},
        {"journey within reach", Cape::journey, false, journey, true, true, 1, false, 0.5f, nullptr,
         false},
        {"kirby owned, not worn", Cape::kirby, true, 0, false, false, 0.5f, true, 1, "Owned",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Launch();
        game().Frame();
        if (c.ownedKirby) Own(Cape::kirby);
        game().player().money = c.money;
        OpenShop();
        Browse(c.shown);
        game::ShopSprites& shop = Shop();
        EXPECT_EQ(shop.buy->gameObject().activeSelf(), c.buyShown);
        if (c.buyShown) {
            EXPECT_EQ(shop.buy->interactable, c.buyEnabled);
            EXPECT_FLOAT_EQ(CaptionOf(shop.buy).color.a, c.buyAlpha);
            EXPECT_EQ(CaptionOf(shop.buy).text, std::to_string(shop.prices[c.shown]));
        }
        EXPECT_EQ(shop.select->interactable, c.equipEnabled);
        EXPECT_FLOAT_EQ(CaptionOf(shop.select).color.a, c.equipAlpha);
        EXPECT_EQ(shop.moneyText->text, std::to_string(c.money));
        EXPECT_EQ(game().Shown("OwnedMark"), c.mark != nullptr);
        if (c.mark) {
            EXPECT_EQ(shop.ownedText->text, c.mark);
        }
        EXPECT_EQ(game().Shown("EquippedCheck"), c.check);
    }
}

TEST_F(ShopScreens, BuyingThroughTheQuestionTakesThePriceAndOffersTheEquipButton) {
    Game& g = Launch();
    g.Frame();
    g.player().money = game::CapeOf(game::Cape::journey).price + 5;
    OpenShop();
    Browse(Cape::journey);
    ASSERT_TRUE(g.Press("Buy"));
    EXPECT_TRUE(g.Shown("ConfirmMenu"));
    EXPECT_EQ(g.player().money, game::CapeOf(game::Cape::journey).price + 5)
        << "nothing is taken yet";
    ASSERT_TRUE(g.Press("BuyYes"));
    EXPECT_FALSE(g.Shown("ConfirmMenu"));
    g.Frame();
    game::ShopSprites& shop = Shop();
    EXPECT_EQ(g.player().money, 5);
    EXPECT_TRUE(g.player().capeBought[game::Cape::journey]);
    EXPECT_FALSE(shop.buy->interactable);
    EXPECT_FALSE(g.Shown("Buy"));
    EXPECT_EQ(shop.ownedText->text, "Owned");
    EXPECT_TRUE(shop.select->interactable);
    ASSERT_TRUE(g.FramesUntil([&] { return shop.moneyText->text == "5"; }, 60));
    ASSERT_TRUE(g.Press("Equip"));
    EXPECT_TRUE(g.player().capeWorn[game::Cape::journey]);
    EXPECT_EQ(EquippedCount(), 1);
    g.Frame();
    EXPECT_EQ(shop.ownedText->text, "Equipped");
    EXPECT_TRUE(g.Shown("EquippedCheck"));
}

// A purchase shows itself: the stars count down from the old balance to the new one over
// about half a second, a chime plays once at the effects volume, and a burst of light plays
// over the cape (not with reduced motion, where the count and the chime remain).
TEST_F(ShopScreens, APurchaseCountsTheStarsDownWithAChimeAndABurst) {
    for (bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "reduced motion" : "full motion");
        Game& g = Launch();
        g.Frame();
        g.scene().System<game::ComfortSettings>().current.reducedMotion = calm;
        const int price = game::CapeOf(game::Cape::journey).price;
        g.player().money = price + 10;
        g.player().myAudio->volume = 0.3f;
        OpenShop();
        Browse(Cape::journey);
        ASSERT_TRUE(g.Press("Buy"));
        g.Frame();
        const int64_t heardBefore = g.scene().System<engine::AudioSystem>().played().count();
        ClickInFrame("BuyYes");
        EXPECT_EQ(g.player().money, 10);
        std::vector<int> shown;
        bool burstSeen = false;
        for (int f = 0; f < 40; ++f) {
            shown.push_back(std::stoi(Shop().moneyText->text));
            burstSeen |= g.Shown("PurchaseBurst");
            g.Frame();
        }
        EXPECT_GT(shown[6], 10) << "still counting a tenth of a second later";
        EXPECT_LT(shown[6], price + 10);
        EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend())) << "it only counts down";
        EXPECT_EQ(shown[33], 10) << "done within about half a second";
        std::vector<float> chimes;
        for (const auto& e : g.scene().System<engine::AudioSystem>().played().Recent())
            if (e.clipName() == "cape_bought") chimes.push_back(e.volume);
        EXPECT_GT(g.scene().System<engine::AudioSystem>().played().count(), heardBefore);
        EXPECT_EQ(chimes, std::vector<float>{0.3f}) << "once, at the effects volume";
        EXPECT_EQ(g.scene().FindObjectOfType<game::PurchaseShow>()->bursts(), 1);
        EXPECT_EQ(burstSeen, !calm);
        EXPECT_FALSE(g.Shown("PurchaseBurst")) << "the burst ends by itself";
    }
}

// The arrows stand beside the centred cape, on no cape's face, and the one at the end of
// the row is disabled: neither it nor its paging key moves the carousel.
TEST_F(ShopScreens, TheArrowsSitBesideTheCapesAndStopAtTheEnds) {
    struct Case {
        Cape worn;
        bool previous, next;
        int page;  // a paging key towards the end that stands
    };
    const Case cases[] = {{Cape::nimbus, false, true, -1},
                          {Cape::kirby, true, true, 0},
                          {Cape::hollow, true, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.worn));
        Game& g = Launch();
        g.Frame();
        Own(c.worn);
        Wear(c.worn);
        OpenShop();
        EXPECT_EQ(g.Pressable("ShopPrevious"), c.previous);
        EXPECT_EQ(g.Pressable("ShopNext"), c.next);
        auto& ui = g.scene().System<engine::UiSystem>();
        for (const char* arrow : {"ShopPrevious", "ShopNext"}) {
            const engine::PixelRect at =
                ui.FindControl(arrow)->GetComponent<engine::UiElement>()->ScreenRect();
            for (int i = 0; i < Carousel().itemCount(); ++i) {
                engine::GameObject* look = Carousel().item(i)->transform().GetChild(1);
                EXPECT_FALSE(Overlap(at, look->GetComponent<engine::UiElement>()->ScreenRect()))
                    << arrow << " covers cape " << i;
            }
        }
        if (c.page != 0) {
            g.input().Page(c.page);
            g.Frames(30);
            EXPECT_EQ(Carousel().currentItem(), static_cast<int>(c.worn) + 1);
        }
    }
}

// The shop's first drawn frame already has the equipped cape centred with its own name and
// state: never the row as it was left, nor an empty name over a price of 0.
TEST_F(ShopScreens, TheFirstFrameOfTheShopShowsTheCapeItOpensOn) {
    Game& g = Launch();
    g.Frame();
    Own(Cape::kennen);
    Wear(Cape::kennen);
    ASSERT_TRUE(g.Press("Shop"));
    ASSERT_TRUE(g.FramesUntil([&] { return g.Shown("ShopMenu"); }, kShopLimit));
    EXPECT_EQ(Shop().CentredItem(), static_cast<int>(Cape::kennen));
    const auto& texts = *g.scene().FindObjectOfType<game::Traductions>();
    EXPECT_EQ(Shop().capeName->text, texts.leyenda);
    EXPECT_EQ(Shop().ownedText->text, "Equipped");
    EXPECT_FALSE(g.Shown("Buy"));
}

TEST_F(ShopScreens, ABuyThatCannotBeMetChangesNothingButShowsTheCapeAgain) {
    struct Case {
        const char* what;
        int money;
        bool duringMove;
    };
    const Case cases[] = {
        {"one star short", game::CapeOf(game::Cape::kirby).price - 1, false},
        {"while the carousel moves", 10000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game& g = Launch();
        g.Frame();
        g.player().money = c.money;
        OpenShop();
        Browse(Cape::kirby);
        if (c.duringMove) {
            ASSERT_TRUE(g.Press("ShopNext"));
            g.Frame();
            ASSERT_LT(Shop().CentredItem(), 0) << "the move is meant to be under way";
        }
        Shop().aux = true;
        Shop().Buy();
        EXPECT_EQ(g.player().money, c.money);
        for (const game::CapeRow& cape : game::kCapes)
            EXPECT_EQ(g.player().capeBought[cape.cape], cape.cape == Cape::nimbus);
        EXPECT_FALSE(Shop().aux) << "a press of buy always shows the centred cape afresh";
    }
}

TEST_F(ShopScreens, PurchasesUnlockTheirAchievementsOnlyWhenSignedIn) {
    struct Case {
        bool signedIn;
        Cape last;
        std::vector<std::string> unlocks;
    };
    const Case cases[] = {
        {true,
         Cape::hollow,
         {game::GPGSIds::achievement_abyss, game::GPGSIds::achievement_collector}},
        {true,
         Cape::kennen,
         {game::GPGSIds::achievement_legend, game::GPGSIds::achievement_collector}},
        {false, Cape::hollow, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.signedIn) + " " + std::to_string(static_cast<int>(c.last)));
        Game& g = Launch();
        g.Frame();
        auto& games = g.scene().System<game::GamesService>();
        if (c.signedIn)
            games.SignIn();
        else
            games.SignOut();
        g.player().kennenTutorial = false;
        for (const game::CapeRow& cape : game::kCapes)
            if (cape.cape != c.last) Own(cape.cape);
        g.player().money = 1000;
        OpenShop();
        Browse(c.last);
        int before = UnlockCalls();
        std::vector<std::string> seen;
        size_t known = games.calls().size();
        Shop().Buy();
        for (size_t i = known; i < games.calls().size(); ++i) seen.push_back(games.calls()[i].id);
        EXPECT_EQ(seen, c.unlocks);
        EXPECT_EQ(UnlockCalls() - before, static_cast<int>(c.unlocks.size()));
        EXPECT_EQ(g.player().kennenTutorial, c.last == Cape::kennen);
    }
}

TEST_F(ShopScreens, EquippingWearsTheCentredCapeAlone) {
    Launch();
    game().Frame();
    for (const game::CapeRow& cape : game::kCapes) Own(cape.cape);
    OpenShop();
    for (const game::CapeRow& cape : game::kCapes) {
        SCOPED_TRACE(static_cast<int>(cape.cape));
        Browse(cape.cape);
        if (cape.cape != Cape::nimbus) {
            ASSERT_TRUE(game().Press("Equip"));
        }
        EXPECT_EQ(EquippedCount(), 1);
        EXPECT_TRUE(game().player().capeWorn[cape.cape]);
        EXPECT_FALSE(Shop().select->interactable);
    }
}

TEST_F(ShopScreens, TheArrowsThePadAndTheButtonsStepThroughTheCapes) {
    struct Case {
        const char* what;
        int page;            // a paging key this frame, or 0
        const char* button;  // else a button pressed
        int expected;        // carousel item, from 1
    };
    const Case cases[] = {
        {"next button", 0, "ShopNext", 4},
        {"previous button", 0, "ShopPrevious", 2},
        {"right arrow or shoulder", 1, nullptr, 4},
        {"left arrow or shoulder", -1, nullptr, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game& g = Launch();
        g.Frame();
        Own(Cape::kirby);
        Wear(Cape::kirby);
        OpenShop();
        if (c.button)
            ASSERT_TRUE(g.Press(c.button));
        else
            g.input().Page(c.page);
        g.Frame();
        EXPECT_TRUE(Shop().auxButton);
        ASSERT_TRUE(g.FramesUntil([&] { return AtRest(); }, 120));
        g.Frame();
        EXPECT_EQ(Carousel().currentItem(), c.expected);
        EXPECT_EQ(Shop().CentredItem(), c.expected - 1);
        EXPECT_FALSE(Shop().auxButton);
    }
}

TEST_F(ShopScreens, LeavingDressesTheWorldFirstAndTheCharacterAFrameLater) {
    Game& g = Launch();
    g.Frame();
    auto* swapper = g.scene().FindObjectOfType<game::SpriteSelector>();
    ASSERT_NE(swapper, nullptr);
    auto* platform = swapper->GetComponent<game::TerrainGenerator>()
                         ->normalPlatforms[0]
                         ->GetComponent<engine::SpriteRenderer>();
    Own(Cape::link);
    OpenShop();
    Browse(Cape::link);
    ASSERT_TRUE(g.Press("Equip"));
    auto* look = g.player().GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(look->sprite, g.player().capeLooks[game::Cape::link]);
    EXPECT_EQ(swapper->lastSwap, 0) << "equipping alone leaves the world as it is";
    ASSERT_TRUE(g.Press("ShopBack"));
    EXPECT_EQ(swapper->lastSwap, 3);
    EXPECT_EQ(platform->sprite->name, "platform_0@link");
    EXPECT_NE(look->sprite, g.player().capeLooks[game::Cape::link])
        << "the character waits for the next frame";
    g.Frame();
    EXPECT_EQ(look->sprite, g.player().capeLooks[game::Cape::link]);
    EXPECT_EQ(Shop().sprite, Shop().skies[game::Cape::link]) << "the shop sky fades to link's";
    EXPECT_FALSE(Carousel().swipeEnabled);
    ASSERT_TRUE(g.FramesUntil([&] { return g.Shown("Play"); }, kShopLimit));
    EXPECT_TRUE(Carousel().swipeEnabled);
    EXPECT_FALSE(Shop().aux);
}

TEST_F(ShopScreens, APurchaseReachesTheFileAtTheNextSavePointOnly) {
    Game& g = Launch();
    g.Frame();
    g.player().money = game::CapeOf(game::Cape::journey).price;
    OpenShop();
    Browse(Cape::journey);
    Shop().Buy();
    g.Frame();
    ASSERT_TRUE(g.Press("Equip"));
    ASSERT_TRUE(g.Press("ShopBack"));
    ASSERT_TRUE(g.FramesUntil([&] { return g.Shown("Play"); }, kShopLimit));
    auto* save = g.scene().FindObjectOfType<game::GenericSave>();
    EXPECT_EQ(save->saveCount, 0) << "neither buying nor leaving the shop saves";

    // The next save point is any way out of a run; the reload then reads the file.
    g.menu().GoToStart();
    g.Frames(2);
    EXPECT_TRUE(g.player().capeBought[game::Cape::journey]);
    EXPECT_TRUE(g.player().capeWorn[game::Cape::journey] &&
                !g.player().capeWorn[game::Cape::nimbus]);
    EXPECT_EQ(g.player().money, 0);
}

}  // namespace
}  // namespace scenario
