/*
 * Turns taps and gathered orbs into jumps, and keeps the animator, star label and orb counter in
 * step with the character. Update checks the tap and the orb count and starts the jumps as
 * routines, which push the body and then run on over later frames. The timer t decides whether the
 * next tap makes a perfect jump, and isGrounded, which a tap needs, comes from the physics step.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_system.h"
#include "game/common/calm_effects.h"
#include "game/common/comfort_tuning.h"
#include "game/player/feedback_jump.h"
#include "game/player/player_controller.h"
#include "game/player/player_tuning.h"

namespace game {
namespace {

// Animation numbers come from velocities and inputs; a non-finite or absurd value must
// not reach the integer conversion.
int AnimationNumber(float value) {
    // Tested before the clamp, which lets NaN through. Infinity also gives 0 here, while a finite
    // 5,000,000 is held to 1,000,000.
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(engine::RoundToInt(std::clamp(value, -1.0e6f, 1.0e6f)));
}

// The feel of a jump (dust, stretch, the perfect pop), where the scene has it; it changes
// nothing the run reads.
JumpFeedback* FeedbackOf(const engine::Scene& scene) {
    return scene.FindObjectOfType<JumpFeedback>();
}

}  // namespace

void PlayerController::Update() {
    if (!inMenu) {
        LightFade();
        TapToJumpStep();
        HeightScore();
        if (Wears(Cape::kennen)) OrbCounter();
        if (starsText) starsText->text = std::to_string(inGameStars);
        AnimationNumbers();
    }
    ShootingStars();
}

void PlayerController::TapToJumpStep() {
    if (TapStartsJump()) StartRoutine(Jump());
}

bool PlayerController::TapStartsJump() const {
    const auto& input = scene().System<engine::Input>();
    if (!input.tap() || !isGrounded || scene().time().timeScale <= 0) return false;
    // With no touch reported there is no finger position to test against the buttons, so touch(0)
    // is read only when one exists.
    if (InEditor() || input.touchCount() == 0) return true;
    // On a device a finger on a button is pressing the button, not jumping.
    return !scene().System<engine::UiSystem>().IsPointerOverUi(input.touch(0).position);
}

engine::Routine PlayerController::Jump() {
    // Read before t is reset below. t counts from the last jump, so landing and tapping again
    // inside the window makes this one perfect.
    const bool perfect = t < tuning::kPerfectJumpWindow;
    if (JumpFeedback* feel = FeedbackOf(scene())) feel->OnJump(perfect);
    if (perfect) {
        PlayOwnSound(parryAudio);
        if (myAnimator) {
            myAnimator->SetBool("Parry", true);
            myAnimator->Play("Anticipation Nimbus");
        }
        SpawnUnderFeet(journeyFloor);
        if (rb) {
            const engine::Vec2 v = rb->velocity();
            // Adds to the present speed and keeps the sideways drift: rising at 1, the character
            // leaves at jumpSpeed + 1, where an ordinary jump sets exactly jumpSpeed and no drift.
            rb->SetVelocity({v.x, v.y + jumpSpeed});
        }
        t = 0;
    } else {
        PlayOwnSound(jumpAudio);
        if (myAnimator) myAnimator->SetBool("Parry", false);
        if (rb) {
            rb->SetAngularVelocity(0);
            rb->SetVelocity({0, jumpSpeed});
        }
        t = 0;
        // The timer is shared: a perfect jump meanwhile restarts it and this loop counts on.
        while (t < tuning::kJumpTimerEnd) {
            t += scene().time().deltaTime;
            co_await engine::NextFrame{};
        }
    }
    // A perfect jump gets here without waiting, an ordinary one when its timer runs out. If the
    // feet touch ground at the next physics step, FindGround sets isGrounded again. Setting
    // inertia re-arms the single kick MoveSideways gives on ice.
    if (transform().parent()) transform().DetachFromParent();
    isIce = false;
    isGrounded = false;
    inertia = true;
    co_await engine::NextFrame{};
}

void PlayerController::OrbCounter() {
    if (kennenCounterObject) {
        kennenCounterObject->SetActive(true);
        // Two orbs in one frame can carry the count past the last image.
        const int image = std::clamp(kennenBoostCount, 0, tuning::kThunderCharge);
        if (auto* counter = kennenCounterObject->GetComponent<engine::Image>())
            counter->sprite = kennenCounter[static_cast<size_t>(image)];
    }
    if (kennenBoostCount >= tuning::kThunderCharge) {
        // Reset before the routine starts, so the next frame does not start a second jump. Orbs
        // beyond the charge are dropped, not carried over.
        kennenBoostCount = 0;
        StartRoutine(KennenJump());
    }
}

engine::Routine PlayerController::KennenJump() {
    engine::LogInfo("power: kennen thunder jump");
    if (myAnimator) {
        myAnimator->SetBool("BoostJump", true);
        myAnimator->Play("BoostJump Legend");
    }
    if (rb) {
        // The present fall or climb is wiped out first, so the impulse gives the same lift
        // whatever the speed was.
        rb->SetVelocity({0, 0});
        rb->SetAngularVelocity(0);
        rb->AddImpulse({0, tuning::kThunderImpulse});
    }
    ObjectRef effect = SpawnOnCharacter(kennenParticle);
    HideWhenCalm(effect.get());
    PlayOwnSound(kennenBoostAudio);
    scene().System<engine::Input>().Rumble(tuning::kThunderRumble);
    if (JumpFeedback* feel = FeedbackOf(scene())) feel->OnThunderJump();
    co_await engine::WaitSeconds{tuning::kThunderSeconds};
    if (myAnimator) myAnimator->SetBool("BoostJump", false);
    if (effect) scene().Remove(*effect);
    ShowLook(capeLooks[Cape::kennen], capeAnimators[Cape::kennen]);
    co_await engine::NextFrame{};
}

void PlayerController::AnimationNumbers() {
    if (!myAnimator) return;
    const float vertical = rb ? rb->velocity().y : 0.0f;
    // The small offset tips exact halves upward: 2.5 would round to the even 2, but 2.50001 gives
    // 3.
    myAnimator->SetInteger("yPos", AnimationNumber(vertical + 0.00001f));
    // Multiplied in float: -0.05 gives exactly -0.5, which rounds to the even 0.
    myAnimator->SetInteger("xPos", AnimationNumber(10.0f * SidewaysInput()));
}

ObjectRef PlayerController::SpawnOnCharacter(const ObjectRef& effect) {
    if (!effect) return {};
    // The character is the parent, so the copy moves with it; the reference goes back to the
    // caller, which removes the copy when its wait is over.
    engine::GameObject& copy = scene().Instantiate(*effect, transform().position(), &gameObject());
    copy.transform().localRotation = 0;
    return &copy;
}

void PlayerController::SpawnUnderFeet(const ObjectRef& effect) {
    if (!effect) return;
    const engine::Vec3 at = transform().position() + engine::Vec3{0, -0.5f, 0};
    scene().Instantiate(*effect, at).transform().localRotation = 0;
}

void PlayerController::ShowLook(const SpriteRef& sprite, const AnimationSetRef& animations) {
    if (spRenderer) spRenderer->sprite = sprite;
    if (myAnimator) myAnimator->SetController(animations);
}

}  // namespace game
