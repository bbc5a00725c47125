/*
 * Hides an effect's particles under reduced motion by zeroing the alpha of their start and end
 * colours, leaving the particle system itself in place.
 */
#include "game/common/calm_effects.h"

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "game/common/comfort.h"

namespace game {

void HideWhenCalm(engine::GameObject* effect) {
    if (!effect || !ComfortOf(effect->scene()).reducedMotion) return;
    if (auto* particles = effect->GetComponent<engine::ParticleSystem>()) {
        particles->startColor.a = 0;
        particles->endColor.a = 0;
    }
}

}  // namespace game
