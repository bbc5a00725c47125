/*
 * Puts the worn cape's sprite and animations on the character, and lifts the character out of the
 * Shadow in a timed rescue. The rescue hangs the body weightless, throws it upward after a first
 * wait, and hands it back to normal play after a second.
 */
#include "engine/core/scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animator.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/player/player_controller.h"
#include "game/player/player_tuning.h"
#include "game/world/shadow.h"
#include "game/world/world_tuning.h"

namespace game {
void PlayerController::LoadCape() {
    // Cleared first: with no cape worn the loop below sets nothing, and the animator stays without
    // a controller.
    if (myAnimator) myAnimator->SetController(nullptr);
    // The shop keeps one cape equipped; should several be set, the first in cape order wins.
    for (Cape cape : kCapeOrder) {
        if (!Wears(cape)) continue;
        ShowLook(capeLooks[cape], capeAnimators[cape]);
        return;
    }
}

void PlayerController::StartHollow(int force) {
    StartRoutine(HollowDead(force));
}

engine::Routine PlayerController::HollowDead(int force) {
    // The character hangs where the Shadow caught it; the platform it rode may be swallowed.
    transform().DetachFromParent();
    // Must come before the impulse: while this is set, FixedUpdate zeroes the velocity at each
    // physics step and would cancel the lift.
    caught = false;
    isRecovering = true;
    if (rb) {
        rb->SetGravityScale(0);
        rb->SetVelocity({0, 0});
        rb->SetAngularVelocity(0);
    }
    if (myAnimator) {
        myAnimator->Play("Idle");
        myAnimator->SetBool("BoostJump", true);
    }
    co_await engine::WaitSeconds{tuning::kRescueHangSeconds};

    PlayOwnSound(hollowAudio);
    if (dirLight) dirLight->intensity = tuning::kWorldLight;
    if (playerLight) playerLight->intensity = tuning::kRescueCarriedLight;
    if (rb) {
        rb->AddImpulse({0, static_cast<float>(force)});
        rb->SetGravityScale(tuning::kGravityScale);
    }
    ObjectRef effect = SpawnOnCharacter(hollowParticle);
    if (effect)
        if (auto* particles = effect->GetComponent<engine::ParticleSystem>()) particles->Play();
    co_await engine::WaitSeconds{tuning::kRescueLiftSeconds};

    if (myAnimator) myAnimator->SetBool("BoostJump", false);
    // This and isRecovering change only after the lift's wait, so code that reads them takes the
    // rescue as still going on until then.
    if (shadow) shadow->dead = false;
    isRecovering = false;
    if (effect) scene().Remove(*effect);
    co_await engine::NextFrame{};
}

}  // namespace game
