/*
 * Dims the world light and the character's own light by fixed steps per frame, and now and then
 * places a shooting star above the character. Both happen only while time runs at normal speed.
 */
#include "engine/core/scene.h"
#include "engine/render/light.h"
#include "game/player/player_controller.h"
#include "game/player/player_tuning.h"
#include "game/world/world_tuning.h"

namespace game {
void PlayerController::LightFade() {
    if (scene().time().timeScale != 1) return;
    const tuning::LightFadeSteps& steps =
        Wears(Cape::link) ? tuning::kLinkFade : tuning::kPlainFade;
    // The world light has no floor: it goes on dimming until a star refills it.
    if (dirLight) dirLight->intensity -= steps.world;
    // The floor is tested before the step, so the light can end just under it: with floor 0.5 and
    // step 0.1, 0.5 still drops to 0.4 and then stays.
    if (dirLight && playerLight && dirLight->intensity <= steps.carriedFrom &&
        playerLight->intensity >= steps.carriedFloor)
        playerLight->intensity -= steps.carried;
}

void PlayerController::ShootingStars() {
    engine::Random& random = scene().random();
    // The draw comes before the time check, and the place below is drawn before the template
    // check, so neither a pause nor a missing template changes how many numbers these lines take.
    // Reordering them would shift later draws from the scene's random source.
    if (random.Range(0, tuning::kShootingStarOdds) != 0 || scene().time().timeScale != 1) return;
    const float x = random.Range(tuning::kColumnLeft, tuning::kColumnRight);
    const int above = random.Range(tuning::kShootingStarLowest, tuning::kShootingStarPastHighest);
    if (!shootingStar) return;
    const engine::Vec3 at{x, transform().position().y + static_cast<float>(above),
                          tuning::kShootingStarDepth};
    scene().Instantiate(*shootingStar, at).transform().localRotation = 0;
}

}  // namespace game
