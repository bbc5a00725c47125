#include "engine/core/scene.h"
#include "engine/render/light.h"
#include "game/player/player_controller.h"

namespace game {
namespace {

// Steps per frame, not per second: the darkness closes in faster at a higher frame rate,
// which is how the climb has always felt.
struct FadeSteps {
    float world;
    float carriedFrom;  // the world light at or below which the carried light dims
    float carried;
    float carriedFloor;  // the carried light dims while it is at least this
};

constexpr FadeSteps kPlainFade{0.0005f, 0.1f, 0.0025f, 0.7f};
constexpr FadeSteps kLinkFade{0.0001f, 0.1f, 0.0005f, 1.2f};

constexpr int kShootingStarOdds = 300;
constexpr float kShootingStarLeft = -1.8f;
constexpr float kShootingStarRight = 1.5f;
constexpr int kShootingStarLowest = 2;
constexpr int kShootingStarPastHighest = 9;
constexpr float kShootingStarDepth = 0.38f;

}  // namespace

void PlayerController::LightFade() {
    if (scene().time().timeScale != 1) return;
    const FadeSteps& steps = link ? kLinkFade : kPlainFade;
    // The world light has no floor: it goes on dimming until a star refills it.
    if (dirLight) dirLight->intensity -= steps.world;
    if (dirLight && playerLight && dirLight->intensity <= steps.carriedFrom &&
        playerLight->intensity >= steps.carriedFloor)
        playerLight->intensity -= steps.carried;
}

void PlayerController::ShootingStars() {
    engine::Random& random = scene().random();
    if (random.Range(0, kShootingStarOdds) != 0 || scene().time().timeScale != 1) return;
    const float x = random.Range(kShootingStarLeft, kShootingStarRight);
    const int above = random.Range(kShootingStarLowest, kShootingStarPastHighest);
    if (!shootingStar) return;
    const engine::Vec3 at{x, transform().position().y + static_cast<float>(above),
                          kShootingStarDepth};
    scene().Instantiate(*shootingStar, at).transform().localRotation = 0;
}

}  // namespace game
