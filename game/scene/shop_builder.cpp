#include "game/scene/shop_builder.h"

#include <array>
#include <string>

#include "engine/core/scene.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/carousel.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_element.h"
#include "game/capes/cape_table.h"
#include "game/common/cape.h"
#include "game/localisation/traductions.h"
#include "game/menus/menu_manager.h"
#include "game/player/player_controller.h"
#include "game/scene/art_sprites.h"
#include "game/scene/label_mirror.h"
#include "game/scene/scene_assets.h"
#include "game/scene/scene_parts.h"
#include "game/scene/ui_kit.h"
#include "game/shop/purchase_show.h"
#include "game/shop/shop_button_next.h"
#include "game/shop/shop_sprites.h"
#include "game/shop/shop_tuning.h"

namespace game {
namespace {

using ui::kCentre;
using ui::kTop;
using ui::kTopLeft;
using ui::kTopRight;

using engine::GameObject;
using engine::Scene;

constexpr engine::Color kVeil{0.02f, 0.02f, 0.08f, 0.55f};

// The shop sky hangs where the camera stops on its way up (just past 48), large enough to
// fill the tallest phone's view there.
constexpr float kShopSkyY = 48.5f;
constexpr float kShopSkyScale = 1.4f;
// The neighbours only peek in from the edges, so the arrows have room between them and the
// centred cape, clear of every cape's face.
constexpr float kCarouselSpacing = 560;
constexpr float kCarouselY = -250;
constexpr float kArrowX = 258;

void Hide(GameObject& object) {
    object.SetActive(false);
}

// The cape shop and the star shop open from two round buttons under Play.
void BuildStartButtons(Scene& scene, MenuManager& menu) {
    GameObject* screen = menu.startMenu.front()->gameObject().transform().parent();
    if (!screen) return;
    menu.startMenu.push_back(&ui::Control(
        scene, "Shop", *screen, {kCentre, {-190, 290}, {170, 170}}, "ui_button_round",
        [&menu] { menu.Shop(); }, {}, "icon_shop"));
    menu.startMenu.push_back(&ui::Control(
        scene, "MoneyShop", *screen, {kCentre, {190, 290}, {170, 170}}, "ui_button_round",
        [&menu] { menu.MoneyShop(); }, {}, "icon_star"));
}

// The stars the player owns, at the screen's top right, as the run screen shows its stars;
// room for seven digits on one line.
engine::Label& StarsOwned(Scene& scene, GameObject& screen, const std::string& name) {
    GameObject& stars =
        ui::Element(scene, name + "Counter", screen, {kTopRight, {-250, 90}, {420, 100}});
    ui::Picture(scene, name + "Icon", stars, {{0, 0.5f}, {50, 0}, {80, 80}}, "icon_star");
    auto& count = ui::Text(scene, name, stars, {{0, 0.5f}, {260, 0}, {340, 100}}, "0", 64,
                           ui::kGoldColor, true);
    count.alignment = engine::TextAlign::kLeft;
    count.wrap = false;
    return count;
}

// The carousel with a picture of the character in each cape, in cape order.
engine::Carousel& BuildCarousel(Scene& scene, GameObject& screen) {
    GameObject& row =
        ui::Element(scene, "ShopCarousel", screen, {kCentre, {0, kCarouselY}, {1080, 640}});
    auto& carousel = row.AddComponent<engine::Carousel>();
    carousel.spacing = kCarouselSpacing;
    for (const CapeRow& cape : kCapes) {
        const std::string name(cape.shopItem);
        GameObject& item = ui::Element(scene, name, row, {kCentre, {}, {340, 560}});
        ui::Picture(scene, name + "Glow", item, {kCentre, {0, 40}, {340, 340}}, "star_glow",
                    {1, 1, 1, 0.6f});
        ui::Picture(scene, name + "Look", item, {kCentre, {}, {300, 500}}, "").sprite =
            ArtSprite("character_idle", static_cast<int>(cape.cape));
    }
    Hide(row);
    return carousel;
}

// The shop's sky in the world: its own sprite, and a first child that the cross-fade
// shows the next sky on, under it.
GameObject& BuildShopSky(Scene& scene, GameObject& shopObject) {
    GameObject& sky = scene.Create("ShopSky", &shopObject);
    sky.SetLayer(scene.LayerFromName("BG"));
    sky.transform().SetLocalPosition({0, kShopSkyY - tuning::kShopCameraY, 20});
    sky.transform().SetLocalScale({kShopSkyScale, kShopSkyScale, 1});
    Look(sky, ArtSprite("sky", 0), layer::kSky + 2);
    GameObject& next = scene.Create("ShopSkyFade", &sky);
    next.SetLayer(scene.LayerFromName("BG"));
    Look(next, ArtSprite("sky", 0), layer::kSky + 1);
    Hide(next);
    return sky;
}

void NotATarget(engine::Image& image) {
    image.gameObject().GetComponent<engine::UiElement>()->raycastTarget = false;
}

// Where the buy button stands for a cape still to buy: "Owned", or the check mark and
// "Equipped" for the cape worn.
void BuildOwnedMark(Scene& scene, GameObject& screen, ShopSprites& shop) {
    GameObject& mark = ui::Element(scene, "OwnedMark", screen, {kCentre, {0, 510}, {560, 150}});
    mark.GetComponent<engine::UiElement>()->raycastTarget = false;
    auto& check =
        ui::Picture(scene, "EquippedCheck", mark, {kCentre, {-225, 0}, {90, 90}}, "icon_check");
    NotATarget(check);
    auto& text = ui::Text(scene, "OwnedText", mark, {kCentre, {50, 0}, {450, 130}}, "Owned", 56,
                          ui::kGoldColor, true);
    shop.ownedMark = &mark;
    shop.ownedText = &text;
    shop.equippedCheck = &check.gameObject();
    Hide(mark);
}

// The chime and the burst of a purchase, over the centred cape.
void BuildPurchaseShow(Scene& scene, SceneParts& parts, GameObject& screen,
                       GameObject& shopObject) {
    auto& show = shopObject.AddComponent<PurchaseShow>();
    show.shopScreen = &screen;
    if (parts.playerController) show.effects = parts.playerController->myAudio;
    show.chime = Clip(scene, "cape_bought");
    GameObject& burst =
        ui::Element(scene, "PurchaseBurst", screen, {kCentre, {0, kCarouselY}, {600, 600}});
    burst.GetComponent<engine::UiElement>()->raycastTarget = false;
    show.burst = &burst;
    show.ring = &ui::Picture(scene, "PurchaseRing", burst, {kCentre, {}, {520, 520}}, "star_glow",
                             ui::kGoldColor);
    NotATarget(*show.ring);
    for (size_t i = 0; i < show.sparks.size(); ++i) {
        show.sparks[i] = &ui::Picture(scene, "PurchaseSpark" + std::to_string(i + 1), burst,
                                      {kCentre, {}, {72, 72}}, "sparkle");
        NotATarget(*show.sparks[i]);
    }
    Hide(burst);
}

void BuildConfirmPanel(Scene& scene, MenuManager& menu, ShopSprites& shop) {
    GameObject& screen = ui::Screen(scene, "ConfirmMenu", false, 85);
    menu.confirmMenu = &screen;
    ui::Picture(scene, "ConfirmVeil", screen, {kCentre, {}, {1080, 3000}}, "", kVeil);
    GameObject& panel =
        ui::Picture(scene, "ConfirmPanel", screen, {kCentre, {}, {860, 640}}, "ui_panel")
            .gameObject();
    auto& question = ui::Text(scene, "BuyQuestion", panel, {kTop, {0, 180}, {760, 200}},
                              "Buy this cape?", 72, ui::kTextColor, true);
    auto& mark = ui::Text(scene, "BuyOpeningMark", question.gameObject(),
                          {{0, 0.5f}, {20, 0}, {80, 140}}, "\xC2\xBF", 72, ui::kTextColor, true);
    Hide(mark.gameObject());
    // "No" first: the confirm key picks the first control, and it must not spend stars.
    ui::Control(
        scene, "BuyNo", panel, {kTop, {190, 470}, {320, 140}}, "ui_button",
        [&menu] { menu.BackConfirm(); }, "No");
    ui::Control(
        scene, "BuyYes", panel, {kTop, {-190, 470}, {320, 140}}, "ui_button",
        [&menu, &shop] {
            shop.Buy();
            menu.BackConfirm();
        },
        "Yes");
}

void BuildCapeShop(Scene& scene, SceneParts& parts) {
    MenuManager& menu = *parts.menuManager;
    GameObject& screen = ui::Screen(scene, "ShopMenu", false, 25);
    menu.shopMenu = &screen;
    ui::Text(scene, "ShopTitle", screen, {kTop, {0, 260}, {900, 160}}, "Shop", 110, ui::kGoldColor,
             true);
    // Made before the shop component, so that each frame the carousel has moved its items
    // before the shop looks at which one is centred.
    engine::Carousel& carousel = BuildCarousel(scene, screen);
    menu.shopSliderController = &carousel.gameObject();

    GameObject& shopObject = scene.Create("Shop");
    shopObject.transform().SetPosition({0, tuning::kShopCameraY, 0});
    auto& shop = shopObject.AddComponent<ShopSprites>();
    menu.shopObj = &shopObject;
    shop.sky = &BuildShopSky(scene, shopObject);
    for (const CapeRow& cape : kCapes) {
        shop.skies[cape.cape] = ArtSprite("sky", static_cast<int>(cape.cape));
        shop.prices[cape.cape] = cape.price;
    }
    shop.sprite = shop.skies[Cape::nimbus];
    shop.moneyText = &StarsOwned(scene, screen, "ShopMoney");

    // Over the capes, under the arrows.
    BuildPurchaseShow(scene, parts, screen, shopObject);
    // The next and previous buttons first: without a focus, the confirm key browses.
    auto browse = [&](const char* name, float x, const char* icon, int step) {
        engine::Button& button =
            ui::Control(scene, name, screen, {kCentre, {x, kCarouselY}, {150, 150}},
                        "ui_button_round", {}, {}, icon);
        auto& next = button.gameObject().AddComponent<ShopButtonNext>();
        next.step = step;
        button.AddListener([&next, step] { next.Next(step); });
        return &button.gameObject();
    };
    menu.siguienteButton = browse("ShopNext", kArrowX, "icon_next", 1);
    menu.anteriorButton = browse("ShopPrevious", -kArrowX, "icon_prev", -1);

    shop.capeName = &ui::Text(scene, "CapeName", screen, {kCentre, {0, 170}, {900, 130}}, "", 96,
                              ui::kGoldColor, true);
    shop.capeDescription = &ui::Text(scene, "CapeDescription", screen,
                                     {kCentre, {0, 310}, {900, 160}}, "", 56, ui::kTextColor);
    shop.select = &ui::Control(
        scene, "Equip", screen, {kCentre, {0, 700}, {560, 150}}, "ui_button",
        [&shop] { shop.SelectCape(); }, "Equip");
    // The price is the buy button's first child; the star beside it comes after.
    engine::Button& buy = ui::Control(
        scene, "Buy", screen, {kCentre, {0, 510}, {560, 150}}, "ui_button",
        [&menu] { menu.Confirm(); }, "0");
    ui::Picture(scene, "BuyIcon", buy.gameObject(), {kCentre, {-190, 0}, {90, 90}}, "icon_star")
        .gameObject()
        .GetComponent<engine::UiElement>()
        ->raycastTarget = false;
    shop.buy = &buy;
    BuildOwnedMark(scene, screen, shop);
    ui::Control(
        scene, "ShopBack", screen, {kTopLeft, {110, 110}, {140, 140}}, "ui_button_round",
        [&menu] { menu.BackShop(); }, {}, "icon_back");

    BuildConfirmPanel(scene, menu, shop);
}

// The star shop: its title, the stars owned and the free-stars offer (wired with the
// advertisements, which put the stars it gives and the wait for the next ones on it).
void BuildStarShop(Scene& scene, SceneParts& parts) {
    MenuManager& menu = *parts.menuManager;
    GameObject& screen = ui::Screen(scene, "StarsShop", false, 25);
    menu.starsShop = &screen;
    ui::Display(ui::Text(scene, "StarsShopTitle", screen, {kTop, {0, 260}, {960, 140}}, "Star Shop",
                         80, ui::kGoldColor, true));
    ui::Picture(scene, "StarsShopEmblem", screen, {kCentre, {0, -400}, {340, 340}}, "icon_star");
    auto& owned = ui::Text(scene, "StarsShopMoney", screen, {kCentre, {0, -140}, {600, 160}}, "0",
                           120, ui::kGoldColor, true);
    auto* source = parts.menuManager->shopObj->GetComponent<ShopSprites>();
    owned.gameObject().AddComponent<LabelMirror>().source = source->moneyText;
    engine::Button& free = ui::Control(scene, "FreeStars", screen, {kCentre, {0, 200}, {560, 150}},
                                       "ui_button", {}, "Free", "icon_video");
    parts.freeStars = &free;
    ui::Control(
        scene, "StarsShopBack", screen, {kTopLeft, {110, 110}, {140, 140}}, "ui_button_round",
        [&menu] { menu.BackStars(); }, {}, "icon_back");
}

// The start screen's count of the stars owned, in its top left corner (the gear sits at the
// right). It hangs from the title, which the shops, the options and a run put away.
void BuildStartStars(Scene& scene, MenuManager& menu, ShopSprites& shop) {
    if (!menu.title) return;
    const auto* title = menu.title->GetComponent<engine::UiElement>();
    if (!title) return;
    // The title's top left corner on the canvas, from its top-centre anchor.
    const engine::Vec2 corner{540 + title->position().x - title->size().x / 2,
                              title->position().y - title->size().y / 2};
    GameObject& stars = ui::Element(scene, "StartMoneyCounter", *menu.title,
                                    {kTopLeft, {250 - corner.x, 110 - corner.y}, {420, 100}});
    ui::Picture(scene, "StartMoneyIcon", stars, {{0, 0.5f}, {50, 0}, {80, 80}}, "icon_star");
    auto& count = ui::Text(scene, "StartMoney", stars, {{0, 0.5f}, {260, 0}, {340, 100}}, "0", 64,
                           ui::kGoldColor, true);
    count.alignment = engine::TextAlign::kLeft;
    count.wrap = false;
    count.gameObject().AddComponent<LabelMirror>().source = shop.moneyText;
}

engine::Label* LabelNamed(GameObject& root, std::string_view name) {
    if (root.name() == name) return root.GetComponent<engine::Label>();
    for (int i = 0; i < root.transform().childCount(); ++i)
        if (engine::Label* found = LabelNamed(*root.transform().GetChild(i), name)) return found;
    return nullptr;
}

void WireTexts(Scene& scene, MenuManager& menu) {
    auto* texts = scene.FindObjectOfType<Traductions>();
    if (!texts) return;
    texts->tienda = LabelNamed(*menu.shopMenu, "ShopTitle");
    texts->equipar = LabelNamed(*menu.shopMenu, "EquipCaption");
    texts->gratis = LabelNamed(*menu.starsShop, "FreeStarsCaption");
    texts->tituloEstrellas = LabelNamed(*menu.starsShop, "StarsShopTitle");
    texts->confirmacionCompra = LabelNamed(*menu.confirmMenu, "BuyQuestion");
    if (engine::Label* mark = LabelNamed(*menu.confirmMenu, "BuyOpeningMark"))
        texts->confirmacionCompraMark = &mark->gameObject();
    texts->siComp = LabelNamed(*menu.confirmMenu, "BuyYesCaption");
    texts->noComp = LabelNamed(*menu.confirmMenu, "BuyNoCaption");
}

}  // namespace

void BuildShop(Scene& scene, SceneParts& parts) {
    MenuManager& menu = *parts.menuManager;
    if (!menu.startMenu.empty() && menu.startMenu.front()) BuildStartButtons(scene, menu);
    BuildCapeShop(scene, parts);
    BuildStarShop(scene, parts);
    if (auto* shop = menu.shopObj ? menu.shopObj->GetComponent<ShopSprites>() : nullptr)
        BuildStartStars(scene, menu, *shop);
    WireTexts(scene, menu);
}

}  // namespace game
