/*
 * Takes a snapshot of the scene's LocalAds system and its Clock as one JSON section. The event
 * texts and the per-kind call counters are gathered first, then moved into the object that
 * replaces whatever the section held. Both systems are read through const references, so a dump
 * leaves them as they were.
 */
#include "app/dump_ads.h"

#include <string>
#include <utility>

#include "engine/core/scene.h"
#include "engine/platform/clock.h"
#include "game/services/local_ads.h"

namespace app {

void DumpAds(engine::Scene& scene, nlohmann::json& section) {
    const game::LocalAds& ads = scene.System<game::LocalAds>();
    nlohmann::json events = nlohmann::json::array();
    // Each event is copied into a string of its own, so the JSON does not point into the
    // provider's storage.
    for (std::string_view event : ads.lastEvents()) events.push_back(std::string(event));
    nlohmann::json calls = nlohmann::json::object();
    using Ads = game::LocalAds;
    for (auto [kind, name] :
         {std::pair{Ads::kBannerKind, "banner"}, std::pair{Ads::kInterstitialKind, "interstitial"},
          std::pair{Ads::kRewardedKind, "rewarded"}}) {
        const Ads::Calls& c = ads.calls(kind);
        calls[name] = {{"requests", c.requests}, {"loaded", c.loaded}, {"shows", c.shows}};
        // Every kind gets "shows" above. A banner's entry drops it again and ends as requests,
        // loaded, hides and destroys.
        if (kind == Ads::kBannerKind) {
            calls[name].erase("shows");
            calls[name]["hides"] = c.hides;
            calls[name]["destroys"] = c.destroys;
        }
    }
    const engine::Clock& clock = scene.System<engine::Clock>();
    // "showing" is an empty text when no ad is showing; showingRewarded() is asked only while one
    // is.
    section = {
        {"provider", std::string(game::AdProviderModeName(ads.settings().mode))},
        {"initialized", ads.initialized()},
        {"bannerShown", ads.bannersOnScreen() > 0},
        {"bannersHeld", ads.bannersHeld()},
        {"interstitialLoaded", ads.interstitialsLoaded() > 0},
        {"rewardedLoaded", ads.rewardedLoaded() > 0},
        {"showing", ads.showing() ? (ads.showingRewarded() ? "rewarded" : "interstitial") : ""},
        {"secondsLeft", ads.secondsLeft()},
        {"shown", ads.shownCount()},
        {"lastEvents", std::move(events)},
        {"calls", std::move(calls)},
        {"clock",
         {{"now", engine::FormatLocalDateTime(clock.Now())},
          {"source", clock.isSet() ? "set" : "system"}}},
    };
}

}  // namespace app
