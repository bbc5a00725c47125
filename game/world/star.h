#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/common/engine_types.h"
#include "game/common/partner.h"

namespace game {

class PlayerController;

// The run's collectible: refills the light and counts one star; with the kirby cape it
// flies to the character once near.
class Star : public engine::ComponentOf<Star> {
  public:
    bool move = false;
    Partner<PlayerController> player = nullptr;

    // Tuning (scene values).
    float attractDistance = 3;
    float attractSpeed = 6;
    float lightIntensity = 2.5f;
    float worldLight = 1;
    float pickupEffectTime = 0.5f;

    // Named slots, filled by the scene builder: the first child, shown while the star waits,
    // and the second, the pickup effect.
    ObjectRef glow;
    ObjectRef pickup;
    void RemapRefs(const engine::CloneMap& map) override;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Routine RemoveAfterEffect();
};

}  // namespace game
