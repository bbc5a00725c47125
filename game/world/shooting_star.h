#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/common/partner.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

// A decoration that glides down and to the left, fades and goes.
class ShootingStar : public engine::ComponentOf<ShootingStar> {
  public:
    Partner<engine::SpriteRenderer> sprite = nullptr;

    // Tuning (scene values).
    float glideSpeed = 5;
    float lifetime = 2;
    float fadeStep = 0.01f;

    void Start() override;
    void Update() override;

  private:
    engine::Routine Fade();
};

}  // namespace game
