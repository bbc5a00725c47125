#pragma once

#include <memory>
#include <string>

#include "engine/core/field_table.h"
#include "game/common/engine_types.h"
#include "game/common/field_types.h"
#include "game/common/partner.h"
#include "game/menus/banner_ads.h"
#include "game/persistence/saved_part.h"
#include "game/services/ad_ids.h"
#include "game/services/ad_service.h"

namespace game {

class CharacterState;

// The rewards the pressed control records before its advertisement is shown.
inline constexpr const char* kRewardFreeStars = "FreeStars";
inline constexpr const char* kRewardDouble = "x2";
inline constexpr const char* kRewardRevive = "Revive";

// Wraps the advertising service: banners, the interstitial and the rewarded advertisement,
// and turns a watched rewarded advertisement into the reward of the control that asked.
// The save file keeps the hour and day of the last free stars.
class AdMobScript : public engine::ComponentWithFields<AdMobScript>,
                    public BannerAds,
                    public SavedPart {
  public:
    std::string pressedButton;
    float timeAd = -1;
    int dayAd = 0;
    std::shared_ptr<AdBanner> bannerView;
    std::shared_ptr<AdRewarded> rewardBasedVideo;
    int reward = 0;

    void PressedButton(const std::string& button) { pressedButton = button; }
    void RequestBanner() override;
    void HideBanner();
    // The menu's way to take the banner off the screen for good.
    void DestroyBanner() override;
    void RequestInterstitial();
    void ShowInterstitialAd();
    void RequestRewardBasedVideo();
    void ShowVideoRewardAd();

    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleUserEarnedReward();
    void HandleRewardedAdClosed();
    void HandleOnAdLoaded() {}
    void HandleOnAdFailedToLoad() {}
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();

    void SaveInto(GameData& record) override;
    void LoadFrom(GameData& record) override;

    bool interstitialLoaded() const { return interstitial && interstitial->IsLoaded(); }
    bool rewardedLoaded() const { return rewardBasedVideo && rewardBasedVideo->IsLoaded(); }

    void Start() override;
    uint8_t Phases() const override { return 0; }
    bool Dumped() const override { return true; }
    static constexpr auto Fields();

  private:
    AdService& Service() const;

    Partner<CharacterState> player = nullptr;
    std::string appID = LUMIVALE_AD_APP_ID;
    std::string interstitialAdId = LUMIVALE_AD_INTERSTITIAL_ID;
    std::string bannerAdId = LUMIVALE_AD_BANNER_ID;
    std::string rewardVideoAdId = LUMIVALE_AD_REWARDED_ID;
    std::shared_ptr<AdInterstitial> interstitial;
};

// On the star shop's free-stars control: whether the free stars can be taken in this clock
// hour, and the advertisement that gives them.
class ActiveAddButton : public engine::ComponentWithFields<ActiveAddButton> {
  public:
    ObjectRef menuConfirnm;
    LabelRef text;
    // The picture on the control that dims while the stars of this hour are taken.
    ImageRef tinted;
    // Under the control while the stars of this hour are taken: how long until the next.
    LabelRef nextText;

    static constexpr float kTakenAlpha = 0.4f;

    void ShowReward(int reward);
    bool isActive() const { return active; }

    void Start() override;
    void Update() override;
    uint8_t Phases() const override { return kUpdatePhase; }
    bool Dumped() const override { return true; }
    static constexpr auto Fields();

  private:
    void Refresh();
    void ShowWait(int minutes);

    Partner<AdMobScript> adScript = nullptr;
    bool active = false;
    int minutesShown = -1;
    std::string waitShownFrom;
};

constexpr auto AdMobScript::Fields() {
    using A = AdMobScript;
    using engine::Field, engine::Figure, engine::Saved;
    // The identifiers are left out on purpose: the dump has no business with them.
    return std::tuple{
        Field("pressedButton", &A::pressedButton),
        Saved("timeAd", &A::timeAd, "timeAd"),
        Saved("dayAd", &A::dayAd, "dayAd"),
        Figure("bannerView", [](const A& a) { return static_cast<bool>(a.bannerView); }),
        Figure("interstitial", [](const A& a) { return a.interstitialLoaded(); }),
        Figure("rewardBasedVideo", [](const A& a) { return a.rewardedLoaded(); }),
        Field("reward", &A::reward),
    };
}

constexpr auto ActiveAddButton::Fields() {
    using B = ActiveAddButton;
    using engine::Reference, engine::Shown;
    return std::tuple{
        Shown("active", &B::active),         Reference("menuConfirnm", &B::menuConfirnm),
        Reference("text", &B::text),         Reference("tinted", &B::tinted),
        Reference("nextText", &B::nextText), Shown("minutesShown", &B::minutesShown),
    };
}

}  // namespace game
