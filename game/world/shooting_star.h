/*
 * Declares a short-lived decoration whose Start finds the sprite and launches Fade; that routine
 * dims the sprite and finally removes the object, while Update keeps it gliding.
 */
#pragma once

#include "engine/core/field_table.h"
#include "engine/core/routine.h"
#include "game/common/partner.h"
#include "game/world/world_tuning.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

// A decoration that glides down and to the left, fades and goes.
class ShootingStar : public engine::ComponentWithFields<ShootingStar> {
  public:
    Partner<engine::SpriteRenderer> sprite = nullptr;

    // Tuning (scene values).
    float glideSpeed = tuning::kShootingStarGlideSpeed;
    float lifetime = tuning::kShootingStarLifetime;
    // Alpha lost per frame, not per second; lifetime above is in seconds of game time.
    float fadeStep = tuning::kShootingStarFadeStep;

    static constexpr auto Fields();
    void Start() override;
    void Update() override;

  private:
    engine::Routine Fade();
};

constexpr auto ShootingStar::Fields() {
    using C = ShootingStar;
    using engine::Field;
    return std::tuple{
        Field("glideSpeed", &C::glideSpeed),
        Field("lifetime", &C::lifetime),
        Field("fadeStep", &C::fadeStep),
    };
}

}  // namespace game
