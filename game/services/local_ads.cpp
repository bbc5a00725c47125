/*
 * Simulates an advertising provider in memory, driven by the time passed to Advance. Load starts a
 * wait, Show starts a countdown, and both end inside Advance, which then delivers the queued
 * events to the handlers. The object owns its banners but holds interstitials and rewarded
 * advertisements weakly, so these live only as long as the game keeps them. Advertisements and
 * banners point back to this object without owning it, so it must outlive them. The configured
 * mode decides which steps load, fail or do nothing.
 */
#include "game/services/local_ads.h"

#include <algorithm>

namespace game {
namespace {

// The values index kEventNames, so both lists must keep the same order.
enum Event { kLoaded, kFailedToLoad, kOpening, kClosed, kLeaving, kFailedToShow, kEarned };

constexpr std::string_view kEventNames[] = {"interstitial loaded",
                                            "interstitial failed to load",
                                            "opening",
                                            "closed",
                                            "leaving the application",
                                            "failed to show",
                                            "earned reward"};

}  // namespace

// Names match exactly, case included; an unknown one gives no value, leaving the fallback to the
// caller.
std::optional<AdProviderMode> AdProviderModeNamed(std::string_view name) {
    if (name == "local") return AdProviderMode::kLocal;
    if (name == "none") return AdProviderMode::kNone;
    if (name == "failing") return AdProviderMode::kFailing;
    return std::nullopt;
}

std::string_view AdProviderModeName(AdProviderMode mode) {
    switch (mode) {
        case AdProviderMode::kLocal:
            return "local";
        case AdProviderMode::kNone:
            return "none";
        case AdProviderMode::kFailing:
            return "failing";
    }
    return "local";
}

// A banner has no events; its flags are read by bannersOnScreen. Hiding does not stop a load, so a
// banner hidden while loading still becomes loaded but stays off screen until Load is called
// again.
struct LocalAds::Banner : AdBanner {
    LocalAds* ads = nullptr;
    float loadIn = -1;  // seconds until it shows; below 0 when not loading
    bool loaded = false, hidden = false;

    void Load() override {
        ++ads->calls_[kBannerKind].requests;
        if (ads->settings_.mode != AdProviderMode::kLocal) return;
        // A loaded banner is only brought back into view, with no new wait. Calling again during a
        // wait starts it over.
        if (!loaded) loadIn = ads->settings_.loadSeconds;
        hidden = false;
    }
    void Hide() override {
        ++ads->calls_[kBannerKind].hides;
        hidden = true;
    }
    void Destroy() override {
        ++ads->calls_[kBannerKind].destroys;
        auto& held = ads->banners_;
        // Erasing may drop the last owner and free this banner, so nothing after it may touch the
        // members.
        held.erase(std::remove_if(held.begin(), held.end(),
                                  [this](const auto& banner) { return banner.get() == this; }),
                   held.end());
    }
};

// One type serves both kinds, told apart by the rewarded flag, which is set before the object is
// handed out. It must be created through make_shared, because Show takes shared and weak pointers
// to itself.
struct LocalAds::Ad : AdInterstitial, AdRewarded, std::enable_shared_from_this<Ad> {
    LocalAds* ads = nullptr;
    bool rewarded = false;
    InterstitialEvents interstitialEvents;
    RewardedEvents rewardedEvents;
    float loadIn = -1;
    bool loaded = false;

    void Subscribe(InterstitialEvents events) override { interstitialEvents = std::move(events); }
    void Subscribe(RewardedEvents events) override { rewardedEvents = std::move(events); }
    AdKind kind() const { return rewarded ? kRewardedKind : kInterstitialKind; }
    void Load() override {
        ++ads->calls_[kind()].requests;
        // In failing mode the wait still runs, so a failure comes after the same delay as a
        // success.
        if (ads->settings_.mode == AdProviderMode::kNone || loaded) return;
        loadIn = ads->settings_.loadSeconds;
    }
    bool IsLoaded() const override { return loaded; }
    void Show() override {
        ++ads->calls_[kind()].shows;
        // A refused call leaves the loaded flag alone, so an advertisement turned away because
        // another is on screen can be shown later.
        if (!loaded || ads->showing()) return;
        loaded = false;  // each advertisement is shown once
        if (ads->settings_.mode == AdProviderMode::kFailing) {
            ads->Queue(shared_from_this(), kFailedToShow, std::string(kFailMessage));
            return;
        }
        // Held weakly: if the game lets go of the advertisement while it is shown, showing turns
        // false and no closing event follows.
        ads->shown_ = weak_from_this();
        ads->secondsLeft_ = ads->settings_.adSeconds;
        ++ads->shownCount_;
        ads->Queue(shared_from_this(), kOpening);
    }

    // Passes one event to the handler its kind has for it; handlers left empty are skipped.
    void Deliver(int event, const std::string& message) const {
        auto call = [](const auto& handler) {
            if (handler) handler();
        };
        if (rewarded) {
            if (event == kOpening) call(rewardedEvents.opening);
            if (event == kClosed) call(rewardedEvents.closed);
            if (event == kEarned) call(rewardedEvents.earnedReward);
            if (event == kFailedToShow && rewardedEvents.failedToShow)
                rewardedEvents.failedToShow(message);
            return;
        }
        if (event == kLoaded) call(interstitialEvents.loaded);
        if (event == kFailedToLoad) call(interstitialEvents.failedToLoad);
        if (event == kOpening) call(interstitialEvents.opening);
        if (event == kClosed) call(interstitialEvents.closed);
        if (event == kLeaving) call(interstitialEvents.leavingApplication);
    }
};

LocalAds::~LocalAds() = default;

void LocalAds::Initialize(const std::string&) {
    initialized_ = true;
}

std::shared_ptr<AdBanner> LocalAds::CreateBanner(const std::string&) {
    auto banner = std::make_shared<Banner>();
    banner->ads = this;
    banners_.push_back(banner);
    return banner;
}

std::shared_ptr<AdInterstitial> LocalAds::CreateInterstitial(const std::string&) {
    auto ad = std::make_shared<Ad>();
    ad->ads = this;
    // Dropping the dead entries here keeps the list from growing with each advertisement a long
    // session creates.
    std::erase_if(ads_, [](const auto& weak) { return weak.expired(); });
    ads_.push_back(ad);
    return ad;
}

std::shared_ptr<AdRewarded> LocalAds::CreateRewarded(const std::string&) {
    auto ad = std::make_shared<Ad>();
    ad->ads = this;
    ad->rewarded = true;
    std::erase_if(ads_, [](const auto& weak) { return weak.expired(); });
    ads_.push_back(ad);
    return ad;
}

void LocalAds::Queue(const std::shared_ptr<Ad>& ad, int event, std::string message) {
    pending_.push_back({ad, event, std::move(message)});
}

void LocalAds::Note(std::string_view event) {
    // A ring of the last eight names: the event numbered 10, counting from 0, overwrites slot 2.
    // Only views are stored, so the text must outlive this object, as the constants in kEventNames
    // do.
    events_[eventCount_ % events_.size()] = event;
    ++eventCount_;
}

// The order matters: loads and the countdown run first, so what they queue is delivered in this
// same call. An advertisement shown by a handler starts counting down at the next call.
void LocalAds::Advance(float seconds) {
    for (const auto& banner : banners_)
        if (banner->loadIn >= 0 && (banner->loadIn -= seconds) <= 0) {
            banner->loadIn = -1;
            banner->loaded = true;
            ++calls_[kBannerKind].loaded;
        }
    for (const auto& weak : ads_)
        if (auto ad = weak.lock(); ad && ad->loadIn >= 0 && (ad->loadIn -= seconds) <= 0) {
            ad->loadIn = -1;
            // Rewarded advertisements load even in failing mode; theirs is the failure to show.
            const bool fails = settings_.mode == AdProviderMode::kFailing && !ad->rewarded;
            ad->loaded = !fails;
            calls_[ad->kind()].loaded += !fails;
            // A finished rewarded load queues no event; the game finds out through IsLoaded.
            if (!ad->rewarded) Queue(ad, fails ? kFailedToLoad : kLoaded);
        }
    if (showing() && (secondsLeft_ -= seconds) <= 0) Finish(true);

    // Handlers may request, show or close again; what they queue waits for the next frame.
    delivering_.swap(pending_);
    // Handlers add to pending_, never to the list walked here, so the loop's iterators stay valid.
    for (const Pending& each : delivering_) {
        Note(kEventNames[each.event]);
        // The event is noted even if its advertisement is gone. Locking keeps a live one from
        // being freed while its own handler runs.
        if (auto ad = each.ad.lock()) ad->Deliver(each.event, each.message);
    }
    // Needed before the next swap, which would otherwise put these events back in the queue to be
    // delivered twice.
    delivering_.clear();
}

void LocalAds::Finish(bool watched) {
    auto ad = shown_.lock();
    shown_.reset();
    secondsLeft_ = 0;
    if (!ad) return;
    // The reward is queued before the closing, so a handler for closing can already tell whether
    // it was earned.
    if (watched && ad->rewarded) Queue(ad, kEarned);
    Queue(ad, kClosed);
}

bool LocalAds::CloseShown() {
    if (!showing()) return false;
    // Nothing is on screen from here on, but the closing event reaches the game at the next
    // Advance.
    Finish(false);
    return true;
}

int LocalAds::bannersOnScreen() const {
    return static_cast<int>(std::count_if(banners_.begin(), banners_.end(),
                                          [](const auto& b) { return b->loaded && !b->hidden; }));
}

bool LocalAds::showing() const {
    return !shown_.expired();
}

bool LocalAds::showingRewarded() const {
    auto ad = shown_.lock();
    return ad && ad->rewarded;
}

int LocalAds::interstitialsLoaded() const {
    return static_cast<int>(std::count_if(ads_.begin(), ads_.end(), [](const auto& weak) {
        auto ad = weak.lock();
        return ad && !ad->rewarded && ad->loaded;
    }));
}

int LocalAds::rewardedLoaded() const {
    return static_cast<int>(std::count_if(ads_.begin(), ads_.end(), [](const auto& weak) {
        auto ad = weak.lock();
        return ad && ad->rewarded && ad->loaded;
    }));
}

std::vector<std::string_view> LocalAds::lastEvents() const {
    std::vector<std::string_view> out;
    size_t n = std::min(eventCount_, events_.size());
    // Walks event numbers, not slots, to give the oldest first: after 10 events it runs from 2 to
    // 9, reading slots 2 to 7, then 0 and 1.
    for (size_t i = eventCount_ - n; i < eventCount_; ++i)
        out.push_back(events_[i % events_.size()]);
    return out;
}

}  // namespace game
