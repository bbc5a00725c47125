#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_system.h"
#include "game/services/ad_service.h"

namespace engine {
class Scene;
}

namespace game {

// Which advertising provider the game talks to.
enum class AdProviderMode {
    kLocal,    // the game's own house advertisements
    kNone,     // nothing ever loads
    kFailing,  // banners and interstitials fail to load, rewarded ones fail to show
};
std::optional<AdProviderMode> AdProviderModeNamed(std::string_view name);
std::string_view AdProviderModeName(AdProviderMode mode);

// The advertising service of a desktop without a network: house advertisements drawn by the
// game. Requests load after a delay of simulated time, a shown advertisement runs a countdown
// and can be closed early, and every event waits in a queue until Advance, which the scene
// calls once a frame, so handlers run on the main thread between frames as a service's would
// once moved there.
class LocalAds : public engine::SceneSystem, public AdService {
  public:
    struct Settings {
        AdProviderMode mode = AdProviderMode::kLocal;
        float loadSeconds = 1.0f;
        float adSeconds = 5.0f;
    };
    static constexpr std::string_view kFailMessage = "the advertising provider is set to fail";

    explicit LocalAds(engine::Scene&) {}
    ~LocalAds() override;

    void Configure(const Settings& settings) { settings_ = settings; }
    const Settings& settings() const { return settings_; }

    void Initialize(const std::string& appId) override;
    std::shared_ptr<AdBanner> CreateBanner(const std::string& unitId) override;
    std::shared_ptr<AdInterstitial> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<AdRewarded> CreateRewarded(const std::string& unitId) override;

    // Runs the loads and the countdown by `seconds` and delivers the waiting events.
    void Advance(float seconds);
    // The player closes the advertisement on screen (early: no reward). True when one was
    // on screen: the Back key that closed it does nothing else.
    bool CloseShown();

    // --- what the screen and the dump see ---------------------------------------------
    bool initialized() const { return initialized_; }
    int bannersOnScreen() const;
    int bannersHeld() const { return static_cast<int>(banners_.size()); }
    bool showing() const;
    bool showingRewarded() const;
    float secondsLeft() const { return secondsLeft_; }
    int shownCount() const { return shownCount_; }
    // Live interstitials and rewarded advertisements that are loaded.
    int interstitialsLoaded() const;
    int rewardedLoaded() const;
    // The last events delivered, oldest first.
    std::vector<std::string_view> lastEvents() const;

    // What the game asked of the provider, by kind of advertisement: counts only, so a long
    // session keeps it the same size.
    enum AdKind { kBannerKind, kInterstitialKind, kRewardedKind, kAdKinds };
    struct Calls {
        int requests = 0;  // Load
        int loaded = 0;    // loads that succeeded
        int shows = 0;     // Show (rewarded and interstitial)
        int hides = 0;     // Hide (banners)
        int destroys = 0;  // Destroy (banners)
    };
    const Calls& calls(AdKind kind) const { return calls_[kind]; }

    struct Ad;
    struct Banner;

  private:
    friend struct Ad;
    friend struct Banner;
    void Queue(const std::shared_ptr<Ad>& ad, int event, std::string message = {});
    void Note(std::string_view event);
    void Finish(bool watched);

    struct Pending {
        std::weak_ptr<Ad> ad;
        int event = 0;
        std::string message;
    };

    Settings settings_;
    bool initialized_ = false;
    // A banner stays on screen until destroyed, whoever still holds it.
    std::vector<std::shared_ptr<Banner>> banners_;
    std::vector<std::weak_ptr<Ad>> ads_;
    std::vector<Pending> pending_;
    std::vector<Pending> delivering_;
    std::weak_ptr<Ad> shown_;
    float secondsLeft_ = 0;
    int shownCount_ = 0;
    std::array<Calls, kAdKinds> calls_{};
    std::array<std::string_view, 8> events_{};
    size_t eventCount_ = 0;
};

}  // namespace game
