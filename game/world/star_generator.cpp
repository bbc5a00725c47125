/*
 * Makes two separate one-in-ten rolls as a holder starts, one for its hidden star and one for an
 * orb.
 */
#include "game/world/star_generator.h"

#include "engine/core/clone_map.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/common/character_state.h"
#include "game/common/named_slot.h"
#include "game/world/world_tuning.h"

namespace game {
void StarGenerator::Start() {
    auto* player = FindCharacter(scene());
    engine::Random& random = scene().random();

    if (random.Range(0, tuning::kRevealOneIn) == 0) {
        if (engine::GameObject* held = SlotObject(star, "StarGenerator", "star to reveal")) {
            held->SetActive(true);
            // Detached so that the star no longer moves or goes with its holder. Its x is then
            // drawn around the column's middle at 0, not around the holder.
            held->transform().DetachFromParent();
            float x = random.Range(-tuning::kRevealedStarHalfSpan, tuning::kRevealedStarHalfSpan);
            float y =
                held->transform().position().y + random.Range(0.0f, tuning::kRevealedStarLift);
            held->transform().SetPosition({x, y, 0});
        }
    }

    // The roll stands first in the condition, so it is drawn whatever cape is worn; the offsets
    // are drawn only when an orb is placed.
    if (random.Range(0, tuning::kRevealOneIn) == 0 && player && player->Wears(Cape::kennen) &&
        player->kennenStar) {
        engine::Vec3 at = transform().position();
        float x = at.x + random.Range(tuning::kOrbLeft, tuning::kOrbRight);
        float y = at.y + random.Range(tuning::kOrbLow, tuning::kOrbHigh);
        scene().Instantiate(*player->kennenStar, {x, y, at.z});
    }
}

}  // namespace game
