#include "game/scene/services_builder.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_element.h"
#include "game/localisation/screen_texts.h"
#include "game/menus/ad_mob_script.h"
#include "game/menus/menu_manager.h"
#include "game/persistence/generic_save.h"
#include "game/scene/localised_label.h"
#include "game/scene/scene_parts.h"
#include "game/scene/ui_kit.h"
#include "game/services/ad_screens.h"
#include "game/services/local_ads.h"
#include "game/services/play_games_script.h"

namespace game {
namespace {

using ui::kBottom;
using ui::kCentre;

using engine::GameObject;
using engine::Scene;

constexpr engine::Color kVeil{0.02f, 0.02f, 0.08f, 0.92f};
constexpr engine::Color kStrip{0.08f, 0.09f, 0.2f, 1};
// The stars the free-stars advertisement gives.
constexpr int kFreeStars = 50;
// Beside the free-stars control's film icon: its caption over the stars it gives.
constexpr float kOfferTextX = 50;
constexpr float kOfferTextWidth = 380;
// The doubling control above the final death screen's panel, where none of the tutorial's
// panels at the bottom of that screen covers it or is covered by it.
constexpr float kDoubleY = -760;
// The final death screen's child that the tutorial's doubling panel brings to the front.
constexpr int kDoubleChild = 2;

void BuildAdScreens(Scene& scene, GameObject& manager) {
    auto& screens = manager.AddComponent<AdScreens>();
    GameObject& strip = ui::Screen(scene, "AdBanner", false, 90);
    GameObject& band =
        ui::Picture(scene, "Strip", strip, {kBottom, {0, -80}, {1080, 160}}, "", kStrip)
            .gameObject();
    Localise(ui::Text(scene, "BannerText", band, {kCentre, {}, {1000, 120}},
                      "Lumivale: climb past the light", 48, ui::kGoldColor, true),
             screen_texts::kBanner);
    screens.banner = &strip;

    GameObject& card = ui::Screen(scene, "AdCard", false, 100);
    ui::Picture(scene, "Veil", card, {kCentre, {}, {1080, 3000}}, "", kVeil);
    // The advertisement itself is the card's first control, so a confirm key pressed again
    // right after the one that opened the card lands on it and not on the close control.
    GameObject& panel =
        ui::Control(scene, "Panel", card, {kCentre, {}, {900, 1100}}, "ui_panel", [] {
        }).gameObject();
    ui::Picture(scene, "Emblem", panel, {kCentre, {0, -250}, {360, 360}}, "icon_star");
    screens.message = &ui::Text(scene, "AdMessage", panel, {kCentre, {0, 120}, {820, 300}}, "", 52,
                                ui::kTextColor, true);
    screens.countdown = &ui::Text(scene, "Countdown", panel, {kCentre, {0, 380}, {200, 120}}, "",
                                  96, ui::kGoldColor, true);
    ui::Control(
        scene, "AdClose", card, {{1, 0}, {-110, 110}, {140, 140}}, "ui_button_round",
        [&scene] { scene.System<LocalAds>().CloseShown(); }, {}, "icon_close");
    screens.card = &card;
}

void WireFreeStars(Scene& scene, SceneParts& parts, AdMobScript& ads) {
    MenuManager& menu = *parts.menuManager;
    if (!parts.freeStars || !menu.starsShop) return;
    GameObject& confirm = ui::Screen(scene, "FreeStarsConfirm", false, 95);
    GameObject& panel =
        ui::Picture(scene, "Panel", confirm, {kCentre, {}, {860, 560}}, "ui_panel").gameObject();
    auto& text = ui::Text(scene, "FreeStarsText", panel, {kCentre, {0, -80}, {780, 220}}, "", 60,
                          ui::kTextColor, true);
    ui::Control(
        scene, "FreeStarsOk", panel, {kCentre, {0, 150}, {320, 140}}, "ui_button",
        [&confirm] { confirm.SetActive(false); }, "OK");

    GameObject& control = parts.freeStars->gameObject();
    // The control says what it gives: its caption moves up for the stars under it.
    if (GameObject* caption = control.transform().GetChild(1))
        if (auto* place = caption->GetComponent<engine::UiElement>()) {
            place->SetPosition({kOfferTextX, -28});
            place->SetSize({kOfferTextWidth, 80});
            caption->GetComponent<engine::Label>()->fontSize = 50;
        }
    auto& amount =
        ui::Text(scene, "FreeStarsAmount", control, {kCentre, {kOfferTextX - 30, 34}, {140, 64}},
                 "+" + std::to_string(kFreeStars), 46, ui::kGoldColor, true);
    amount.alignment = engine::TextAlign::kRight;
    ui::Picture(scene, "FreeStarsAmountIcon", control, {kCentre, {kOfferTextX + 70, 34}, {52, 52}},
                "icon_star")
        .gameObject()
        .GetComponent<engine::UiElement>()
        ->raycastTarget = false;
    auto& next = ui::Text(scene, "NextFreeStars", *menu.starsShop, {kCentre, {0, 340}, {900, 80}},
                          "", 44, ui::kTextColor);
    next.gameObject().SetActive(false);

    auto& button = control.AddComponent<ActiveAddButton>();
    button.nextText = &next;
    button.menuConfirnm = &confirm;
    button.text = &text;
    button.tinted = control.GetComponent<engine::Image>();
    parts.freeStars->AddListener([&ads, &button] {
        ads.PressedButton(kRewardFreeStars);
        button.ShowReward(kFreeStars);
    });
}

void BuildDeathAds(Scene& scene, MenuManager& menu, AdMobScript& ads) {
    if (!menu.deathMenu) return;
    ui::Control(
        scene, "ReviveAd", *menu.deathMenu, {kCentre, {0, 720}, {380, 140}}, "ui_button",
        [&ads] {
            ads.PressedButton(kRewardRevive);
            ads.ShowVideoRewardAd();
        },
        {}, "icon_video");
}

// The doubling waits for the run's last stars, on the final death screen. It is that
// screen's third child, which the tutorial's panel on doubling brings to the front.
void BuildFinalDeathAds(Scene& scene, MenuManager& menu, AdMobScript& ads) {
    if (!menu.finalDeathMenu) return;
    GameObject& screen = *menu.finalDeathMenu;
    engine::Button& x2 = ui::Control(
        scene, "X2Ad", screen, {kCentre, {0, kDoubleY}, {380, 140}}, "ui_button",
        [&ads] {
            ads.PressedButton(kRewardDouble);
            ads.ShowVideoRewardAd();
        },
        "x2", "icon_video");
    x2.transform().SetSiblingIndex(std::min(kDoubleChild, screen.transform().childCount() - 1));
    menu.x2Button = &x2;
}

}  // namespace

void BuildServices(Scene& scene, SceneParts& parts) {
    if (!parts.menuManager) return;
    MenuManager& menu = *parts.menuManager;
    scene.Create("PlayGames").AddComponent<PlayGamesScript>();
    GameObject& manager = scene.Create("AdManager");
    auto& ads = manager.AddComponent<AdMobScript>();
    menu.adManager = &manager;
    // The hour of the last free stars outlives the session.
    if (parts.save) parts.save->parts.push_back(&ads);
    BuildAdScreens(scene, manager);
    WireFreeStars(scene, parts, ads);
    BuildDeathAds(scene, menu, ads);
    BuildFinalDeathAds(scene, menu, ads);
}

}  // namespace game
