#pragma once

#include "engine/core/field_table.h"
#include "engine/core/routine.h"
#include "game/common/engine_types.h"
#include "game/common/partner.h"
#include "game/world/world_tuning.h"

namespace game {

class CharacterState;

// The run's collectible: refills the light and counts one star; with the kirby cape it
// flies to the character once near.
class Star : public engine::ComponentWithFields<Star> {
  public:
    bool move = false;
    Partner<CharacterState> player = nullptr;

    // Tuning (scene values).
    float attractDistance = tuning::kStarAttractDistance;
    float attractSpeed = tuning::kStarAttractSpeed;
    float lightIntensity = tuning::kCarriedLight;
    float worldLight = tuning::kWorldLight;
    float pickupEffectTime = tuning::kStarPickupEffectSeconds;

    // Named slots, filled by the scene builder: the first child, shown while the star waits,
    // and the second, the pickup effect.
    ObjectRef glow;
    ObjectRef pickup;

    static constexpr auto Fields();
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Routine RemoveAfterEffect();
};

constexpr auto Star::Fields() {
    using C = Star;
    using engine::Field, engine::Reference;
    return std::tuple{
        Field("move", &C::move),
        Reference("glow", &C::glow),
        Reference("pickup", &C::pickup),
        Field("attractDistance", &C::attractDistance),
        Field("attractSpeed", &C::attractSpeed),
        Field("lightIntensity", &C::lightIntensity),
        Field("worldLight", &C::worldLight),
        Field("pickupEffectTime", &C::pickupEffectTime),
    };
}

}  // namespace game
