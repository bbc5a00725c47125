#pragma once

#include <array>
#include <cstdint>

#include "engine/core/field_table.h"
#include "game/common/cape.h"
#include "game/common/engine_types.h"
#include "game/common/field_types.h"
#include "game/common/partner.h"

namespace engine {
class AudioSource;
}

namespace game {

class CharacterState;

// What a purchase looks and sounds like in the cape shop: when a cape becomes the
// player's while the shop is open, a chime on the effects source and a burst of light on
// the cape (the stars themselves are counted down by the shop's label). It only watches the
// owned flags, so whatever makes the purchase, the player sees it.
class PurchaseShow : public engine::ComponentWithFields<PurchaseShow> {
  public:
    static constexpr int kSparks = 8;
    static constexpr float kSeconds = 0.6f;

    // Shown with the cape shop: the burst plays only there.
    ObjectRef shopScreen;
    engine::Ref<engine::AudioSource> effects;
    ClipRef chime;
    // A ring of light and the sparks flying out of it, over the centred cape.
    ObjectRef burst;
    ImageRef ring;
    std::array<ImageRef, kSparks> sparks;

    int bursts() const { return bursts_; }

    void Start() override;
    void Update() override;
    uint8_t Phases() const override { return kUpdatePhase; }
    bool Dumped() const override { return true; }
    static constexpr auto Fields();

  private:
    PerCape<bool> OwnedFlags() const;
    void Begin();
    void Animate();

    Partner<CharacterState> player = nullptr;
    PerCape<bool> owned_{};
    float time_ = -1;  // below zero: no burst under way
    int bursts_ = 0;
};

constexpr auto PurchaseShow::Fields() {
    using P = PurchaseShow;
    using engine::Figure, engine::Reference, engine::Shown;
    return std::tuple{
        Reference("shopScreen", &P::shopScreen),
        Reference("burst", &P::burst),
        Shown("bursts", &P::bursts_),
        Figure("playing", [](const P& p) { return p.time_ >= 0; }),
    };
}

}  // namespace game
