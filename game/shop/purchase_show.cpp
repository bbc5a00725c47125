/*
 * Compares the player's owned capes with the copy from the last Update, and plays a chime and a
 * burst when one has been gained while the shop is showing. time_ carries the burst's state: Begin
 * sets it to 0, Animate advances it and puts it back to -1 at the end. Start takes the first copy,
 * so capes already owned by then set nothing off.
 */
#include "game/shop/purchase_show.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_element.h"
#include "game/capes/cape_table.h"
#include "game/common/cape.h"
#include "game/common/character_state.h"
#include "game/common/comfort.h"

namespace game {
namespace {

constexpr float kRingFrom = 0.5f;
constexpr float kRingGrowth = 1.4f;
constexpr float kSparkFrom = 60;
constexpr float kSparkReach = 330;
constexpr float kTurn = 6.2831853f;

// Fast at first, then slowing: at t = 0.5 it already gives 1 - 0.125 = 0.875.
float EaseOut(float t) {
    const float u = 1 - t;
    return 1 - u * u * u;
}

}  // namespace

void PurchaseShow::Start() {
    player = FindCharacter(scene());
    if (!effects && player) effects = player->myAudio;
    owned_ = OwnedFlags();
    if (burst) burst->SetActive(false);
}

PerCape<bool> PurchaseShow::OwnedFlags() const {
    return player ? player->capeBought : PerCape<bool>{};
}

void PurchaseShow::Update() {
    const PerCape<bool> owned = OwnedFlags();
    bool gained = false;
    for (Cape cape : kCapeOrder) gained = gained || (owned[cape] && !owned_[cape]);
    // Updated even while the shop is closed, so a cape gained elsewhere does not burst when the
    // shop opens later.
    owned_ = owned;
    if (gained && shopScreen && shopScreen->activeInHierarchy()) Begin();
    if (time_ >= 0) Animate();
}

void PurchaseShow::Begin() {
    ++bursts_;
    if (effects && chime) effects->PlayOneShot(*chime);
    // With reduced motion the purchase is heard and counted, not flashed.
    if (ComfortOf(scene()).reducedMotion || !burst) return;
    // A purchase during a burst starts it over.
    time_ = 0;
    burst->SetActive(true);
}

void PurchaseShow::Animate() {
    time_ += scene().time().unscaledDeltaTime;
    const float t = std::min(1.0f, time_ / kSeconds);
    const float fade = 1 - t;
    if (ring) {
        if (auto* place = ring->GetComponent<engine::UiElement>())
            place->transform().SetLocalScale(
                {kRingFrom + kRingGrowth * EaseOut(t), kRingFrom + kRingGrowth * EaseOut(t), 1});
        ring->color.a = fade;
    }
    for (size_t i = 0; i < sparks.size(); ++i) {
        if (!sparks[i]) continue;
        // Spreads the sparks evenly around the circle: of 8, spark 2 flies out at a quarter turn.
        const float angle = kTurn * static_cast<float>(i) / static_cast<float>(sparks.size());
        const float reach = kSparkFrom + kSparkReach * EaseOut(t);
        if (auto* place = sparks[i]->GetComponent<engine::UiElement>())
            place->SetPosition({std::cos(angle) * reach, std::sin(angle) * reach});
        sparks[i]->color.a = fade;
    }
    if (t >= 1) {
        time_ = -1;
        if (burst) burst->SetActive(false);
    }
}

}  // namespace game
