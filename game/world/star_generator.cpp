#include "game/world/star_generator.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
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

void StarGenerator::Start() {
    auto* player = scene().FindObjectOfType<PlayerController>();
    engine::Random& random = scene().random();

    if (random.Range(0, kOneIn) == 0 && transform().childCount() > 0) {
        engine::GameObject* star = transform().GetChild(0);
        star->SetActive(true);
        star->transform().DetachFromParent();
        float x = random.Range(-kStarHalfSpan, kStarHalfSpan);
        float y = star->transform().position().y + random.Range(0.0f, kStarLift);
        star->transform().SetPosition({x, y, 0});
    }

    if (random.Range(0, kOneIn) == 0 && player && player->kennen && player->kennenStar) {
        engine::Vec3 at = transform().position();
        float x = at.x + random.Range(kOrbLeft, kOrbRight);
        float y = at.y + random.Range(kOrbLow, kOrbHigh);
        scene().Instantiate(*player->kennenStar, {x, y, at.z});
    }
}

}  // namespace game
