/*
 * Drives the local advertising provider once a frame and mirrors its state on screen. The provider
 * is advanced first, so the banner, card, message and countdown show the state of this same frame.
 */
#include "game/services/ad_screens.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/scene.h"
#include "game/localisation/traductions.h"
#include "game/services/local_ads.h"

namespace game {
namespace {

// House advertisements: the game's own capes and tips, in the player's language.
constexpr std::array<std::string Traductions::*, 4> kHouseAds = {
    &Traductions::anuncioViajero,
    &Traductions::consejoRevivir,
    &Traductions::anuncioAbsorcion,
    &Traductions::consejoPlataformas,
};
constexpr std::array<const char*, 10> kDigits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

}  // namespace

void AdScreens::Update() {
    LocalAds& ads = scene().System<LocalAds>();
    // Unscaled time keeps the countdown running while the game's time is slowed or stopped.
    ads.Advance(scene().time().unscaledDeltaTime);
    if (banner) banner->SetActive(ads.bannersOnScreen() > 0);
    const bool showing = ads.showing();
    if (card && card->activeSelf() != showing) card->SetActive(showing);
    if (!showing) return;
    // The text changes once per advertisement, when the count moves: counts 1, 2, 3 and 4 pick
    // entries 1, 2, 3 and 0.
    if (message && ads.shownCount() != lastShown) {
        lastShown = ads.shownCount();
        if (const auto* trad = scene().FindObjectOfType<Traductions>())
            message->text = trad->*kHouseAds[static_cast<size_t>(lastShown) % kHouseAds.size()];
    }
    if (countdown) {
        // Rounded up, so 4.2 seconds shows 5 and 0 appears when none are left. The clamp keeps the
        // index inside the ten digits.
        const int left = std::clamp(static_cast<int>(std::ceil(ads.secondsLeft())), 0, 9);
        // Assigned from a constant so a frame of the countdown does not allocate.
        if (countdown->text != kDigits[static_cast<size_t>(left)])
            countdown->text = kDigits[static_cast<size_t>(left)];
    }
}

}  // namespace game
