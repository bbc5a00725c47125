#pragma once

#include <functional>
#include <memory>
#include <string>

namespace game {

// What the game needs of an advertising service, and nothing more. The handles stand for
// the service's own banner, interstitial and rewarded-advertisement objects; each request
// makes a new one. Events reach their handlers on the main thread, between frames.
class AdBanner {
  public:
    virtual ~AdBanner() = default;
    // Loading also shows it, at the bottom of the screen.
    virtual void Load() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
};

struct InterstitialEvents {
    std::function<void()> loaded, failedToLoad, opening, closed, leavingApplication;
};

class AdInterstitial {
  public:
    virtual ~AdInterstitial() = default;
    virtual void Subscribe(InterstitialEvents events) = 0;
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

struct RewardedEvents {
    std::function<void()> opening;
    std::function<void(const std::string& message)> failedToShow;
    std::function<void()> earnedReward;
    std::function<void()> closed;
};

class AdRewarded {
  public:
    virtual ~AdRewarded() = default;
    virtual void Subscribe(RewardedEvents events) = 0;
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

class AdService {
  public:
    virtual ~AdService() = default;
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<AdBanner> CreateBanner(const std::string& unitId) = 0;
    virtual std::shared_ptr<AdInterstitial> CreateInterstitial(const std::string& unitId) = 0;
    virtual std::shared_ptr<AdRewarded> CreateRewarded(const std::string& unitId) = 0;
};

}  // namespace game
