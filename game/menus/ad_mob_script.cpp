/*
 * Asks the advertising service for banners, interstitials and rewarded advertisements, and pays
 * out what a watched rewarded one earned. A control records its name in pressedButton, and for
 * free stars the amount in reward, before the advertisement is shown; HandleUserEarnedReward reads
 * both when the service calls back. A free-stars payout stamps the clock's day and hour, and
 * ActiveAddButton compares that stamp with the clock every frame to open or close the offer. Start
 * requests the first rewarded advertisement, and closing one requests the next.
 */
#include "game/menus/ad_mob_script.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/clock.h"
#include "game/common/character_state.h"
#include "game/common/named_slot.h"
#include "game/localisation/counted_text.h"
#include "game/localisation/traductions.h"
#include "game/menus/menu_manager.h"
#include "game/persistence/game_data.h"
#include "game/persistence/generic_save.h"
#include "game/services/local_ads.h"

namespace game {
namespace {

constexpr int kMinutesPerHour = 60;

}  // namespace

AdService& AdMobScript::Service() const {
    return scene().System<LocalAds>();
}

void AdMobScript::Start() {
    player = FindCharacter(scene());
    Service().Initialize(appID);
    RequestRewardBasedVideo();
}

// A banner that is requested while another is held would stay on the screen for good: the
// held one goes first.
void AdMobScript::RequestBanner() {
    DestroyBanner();
    bannerView = Service().CreateBanner(bannerAdId);
    bannerView->Load();
}

void AdMobScript::HideBanner() {
    if (bannerView) bannerView->Hide();
}

void AdMobScript::DestroyBanner() {
    if (!bannerView) return;
    bannerView->Destroy();
    bannerView.reset();
}

void AdMobScript::RequestInterstitial() {
    interstitial = Service().CreateInterstitial(interstitialAdId);
    // The handlers go in before Load, so that none of its events can come too early to be heard.
    interstitial->Subscribe({
        [this] { HandleOnAdLoaded(); },
        [this] { HandleOnAdFailedToLoad(); },
        [this] { HandleOnAdOpened(); },
        [this] { HandleOnAdClosed(); },
        [this] { HandleOnAdLeavingApplication(); },
    });
    interstitial->Load();
}

void AdMobScript::ShowInterstitialAd() {
    if (interstitialLoaded()) interstitial->Show();
}

void AdMobScript::RequestRewardBasedVideo() {
    rewardBasedVideo = Service().CreateRewarded(rewardVideoAdId);
    rewardBasedVideo->Subscribe({
        [this] { HandleRewardedAdOpening(); },
        [this](const std::string& message) { HandleRewardedAdFailedToShow(message); },
        [this] { HandleUserEarnedReward(); },
        [this] { HandleRewardedAdClosed(); },
    });
    rewardBasedVideo->Load();
}

void AdMobScript::ShowVideoRewardAd() {
    if (rewardedLoaded()) rewardBasedVideo->Show();
}

void AdMobScript::SaveInto(GameData& record) {
    // Saving and loading visit the same fields and differ only in the direction given to the
    // exchange.
    GameDataExchange into(record, Exchange::kIntoRecord);
    VisitSaved(into);
}

void AdMobScript::LoadFrom(GameData& record) {
    GameDataExchange from(record, Exchange::kFromRecord);
    VisitSaved(from);
}

void AdMobScript::HandleRewardedAdOpening() {
    engine::LogInfo("HandleRewardedAdOpening event received");
}

void AdMobScript::HandleRewardedAdFailedToShow(const std::string& message) {
    engine::LogInfo("HandleRewardedAdFailedToShow event received with message: " + message);
}

void AdMobScript::HandleUserEarnedReward() {
    auto* menu = scene().FindObjectOfType<MenuManager>();
    // What is paid depends on pressedButton at this moment, not when the advertisement was
    // requested; a name that matches none of the three pays nothing.
    if (pressedButton == kRewardFreeStars) {
        const engine::LocalDateTime now = scene().System<engine::Clock>().Now();
        // Taken on the 14th at 17:25, this stores hour 17 and day 14, so Refresh finds the stars
        // taken until 18:00. The stamp and the stars are both set before SaveData runs.
        timeAd = static_cast<float>(now.hour);
        dayAd = now.day;
        if (player) player->progress().EarnStars(reward);
        if (auto* save = scene().FindObjectOfType<GenericSave>()) save->SaveData();
        if (auto* button = scene().FindObjectOfType<ActiveAddButton>())
            ShowSlot(button->menuConfirnm, true, "AdMobScript", "free stars confirmation");
    } else if (pressedButton == kRewardDouble) {
        if (player) {
            player->progress().DoubleRunStars();
            if (player->deathStarsText)
                player->deathStarsText->text = std::to_string(player->inGameStars);
        }
        // The button goes dead so that the same run's stars can't be doubled from it again.
        if (menu && menu->x2Button) menu->x2Button->interactable = false;
    } else if (pressedButton == kRewardRevive) {
        if (menu) {
            for (const ObjectRef& part : menu->pauseRewardParts)
                ShowSlot(part, false, "AdMobScript", "reward part of the pause panel");
            menu->Revive();
        }
    } else {
        engine::LogInfo("no hay bonificacion");
    }
}

void AdMobScript::HandleRewardedAdClosed() {
    // Asked for whether or not the reward was earned, so the next press has an advertisement to
    // show once it has loaded.
    RequestRewardBasedVideo();
}

void AdMobScript::HandleOnAdOpened() {
    engine::LogInfo("HandleAdOpened event received");
}

void AdMobScript::HandleOnAdClosed() {
    RequestRewardBasedVideo();
    if (pressedButton == kRewardRevive)
        if (auto* menu = scene().FindObjectOfType<MenuManager>()) menu->Resume();
}

void AdMobScript::HandleOnAdLeavingApplication() {
    engine::LogInfo("HandleAdLeavingApplication event received");
}

void ActiveAddButton::Start() {
    Refresh();
}

void ActiveAddButton::Update() {
    Refresh();
}

// Only the day of the month and the hour are compared: the stars come back when the clock
// enters another hour, and the same hour of another month still counts as taken.
void ActiveAddButton::Refresh() {
    // Found on first use: the control may be pressed by a script before its screen shows.
    if (!adScript) adScript = scene().FindObjectOfType<AdMobScript>();
    // Without the wrapper `active` keeps its last value, which is false at the start.
    if (!adScript) return;
    const engine::LocalDateTime now = scene().System<engine::Clock>().Now();
    // The defaults, hour -1 and day 0, match no clock reading, so a player who never took the
    // stars finds them on offer.
    const bool taken =
        adScript->dayAd == now.day && adScript->timeAd == static_cast<float>(now.hour);
    active = !taken;
    if (tinted) tinted->color = {1, 1, 1, taken ? kTakenAlpha : 1.0f};
    // The offer comes back with the next clock hour.
    ShowWait(taken ? kMinutesPerHour - now.minute : -1);
}

// Written only when the minutes change: the control refreshes every frame.
void ActiveAddButton::ShowWait(int minutes) {
    if (!nextText) return;
    // Refresh passes -1 when there is nothing to wait for. Otherwise the range is 60 on the hour
    // down to 1: at 17:25 it is 60 - 25 = 35.
    if (minutes < 0) {
        if (nextText->gameObject().activeSelf()) nextText->gameObject().SetActive(false);
        minutesShown = -1;
        return;
    }
    if (!nextText->gameObject().activeSelf()) nextText->gameObject().SetActive(true);
    auto* trad = scene().FindObjectOfType<Traductions>();
    // The text table may be filled or change language after the minutes were written.
    if (!trad || (minutes == minutesShown && waitShownFrom == trad->proximasEstrellas)) return;
    minutesShown = minutes;
    waitShownFrom = trad->proximasEstrellas;
    nextText->text = WithNumber(waitShownFrom, minutes);
}

void ActiveAddButton::ShowReward(int reward) {
    // Brought up to date first, since `active` may be a frame old or, before the screen has shown,
    // still at its default.
    Refresh();
    auto* trad = scene().FindObjectOfType<Traductions>();
    if (!active) {
        if (text && trad) text->text = trad->tiempoRestante;
        ShowSlot(menuConfirnm, true, "ActiveAddButton", "menuConfirnm");
        return;
    }
    if (!adScript) return;
    // The amount has to be in place before the advertisement runs, because HandleUserEarnedReward
    // reads it from there. pressedButton isn't set here and must already hold kRewardFreeStars.
    adScript->reward = reward;
    adScript->ShowVideoRewardAd();
    if (text && trad)
        text->text = CountedText(trad->estrellaRecibida, trad->estrellasRecibidas, reward);
}

}  // namespace game
