#include "game/world/star_generator.h"

#include "engine/core/clone_map.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/common/named_slot.h"
#include "game/player/player_controller.h"

namespace game {
namespace {

constexpr int kOneIn = 10;
constexpr float kStarHalfSpan = 2;
constexpr float kStarLift = 1;
constexpr float kOrbLeft = -0.8f;
constexpr float kOrbRight = 1;
constexpr float kOrbLow = 0.5f;
constexpr float kOrbHigh = 1.3f;

}  // namespace

void StarGenerator::RemapRefs(const engine::CloneMap& map) {
    map.Remap(star);
}

void StarGenerator::Start() {
    auto* player = scene().FindObjectOfType<PlayerController>();
    engine::Random& random = scene().random();

    if (random.Range(0, kOneIn) == 0) {
        if (engine::GameObject* held = SlotObject(star, "StarGenerator", "star to reveal")) {
            held->SetActive(true);
            held->transform().DetachFromParent();
            float x = random.Range(-kStarHalfSpan, kStarHalfSpan);
            float y = held->transform().position().y + random.Range(0.0f, kStarLift);
            held->transform().SetPosition({x, y, 0});
        }
    }

    if (random.Range(0, kOneIn) == 0 && player && player->kennen && player->kennenStar) {
        engine::Vec3 at = transform().position();
        float x = at.x + random.Range(kOrbLeft, kOrbRight);
        float y = at.y + random.Range(kOrbLow, kOrbHigh);
        scene().Instantiate(*player->kennenStar, {x, y, at.z});
    }
}

}  // namespace game
