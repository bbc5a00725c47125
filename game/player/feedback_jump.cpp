/*
 * Turns jump calls and the character's per-frame state into sound, dust, a sprite squash and a
 * floating text. OnJump sets the pose and the count of perfect jumps at once; Update then finds
 * landings and the launch from the menu by comparing this frame with the last. Both only pick a
 * pose and reset its age, and EaseSquash turns that into a scale each frame, so a newer pose
 * replaces the one still easing.
 */
#include "game/player/feedback_jump.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "game/common/character_state.h"
#include "game/localisation/traductions.h"
#include "game/player/feedback_shake.h"
#include "game/player/player_tuning.h"

namespace game {
namespace {

// 1 at the start of a pose, easing to 0 at its end: quick at first, then settling.
float Fading(float age, float seconds) {
    // Written as a negation so that a NaN length is caught along with zero, before the division.
    if (!(seconds > 0) || age >= seconds) return 0;
    float left = 1 - age / seconds;
    // Squared: halfway through, a quarter of the effect is left (0.5 * 0.5).
    return left * left;
}

}  // namespace

void JumpFeedback::Start() {
    player = FindCharacter(scene());
    trad = scene().FindObjectOfType<Traductions>();
    shake = scene().FindObjectOfType<CameraShake>();
    if (player) {
        body = player->GetComponent<engine::Rigidbody>();
        look = player->GetComponent<engine::SpriteRenderer>();
        // Seeded with the present state, so the first Update sees no launch in a run already under
        // way.
        wasInMenu_ = player->inMenu;
    }
    if (pop) pop->gameObject().SetActive(false);
}

void JumpFeedback::OnJump(bool perfect) {
    sinceJump_ = 0;
    pose_ = Pose::kJumping;
    poseAge_ = 0;
    if (!perfect) {
        chain_ = 0;
        return;
    }
    ++chain_;
    // The chain is at least 1 here, so the index starts at 0; chains longer than the list repeat
    // its last sound.
    Play(chainAudio[static_cast<size_t>(std::min(chain_, tuning::kChainSounds) - 1)]);
    if (!pop) return;
    // Written once a perfect jump, not each frame: the text is the only thing that allocates.
    std::string text = trad && !trad->perfecto.empty() ? trad->perfecto : "Perfect!";
    if (chain_ > 1) text += " x" + std::to_string(chain_);
    pop->text = std::move(text);
    pop->gameObject().SetActive(true);
    popAge_ = 0;
    // Places the text and restores its full alpha now, since the last pop left it faded and
    // elsewhere.
    MovePop(0);
}

void JumpFeedback::OnThunderJump() {
    if (shake) shake->Shake(tuning::kThunderShake, tuning::kThunderShakeSeconds);
}

void JumpFeedback::Update() {
    if (!player) return;
    const float dt = scene().time().deltaTime;
    // Capped at 1, so the check that ends a chain on the ground needs a perfect-jump window of at
    // most one second.
    sinceJump_ = std::min(sinceJump_ + dt, 1.0f);

    // The journey launch ends the boost's wait: the run begins with the boost still on.
    const bool inMenu = player->inMenu;
    if (wasInMenu_ && !inMenu) {
        auto* animator = player->GetComponent<engine::Animator>();
        if (player->Wears(Cape::journey) && animator && animator->GetBool("BoostJourney")) {
            ++journeyLaunches_;
            if (shake) shake->Shake(tuning::kJourneyShake, tuning::kJourneyShakeSeconds);
        } else {
            // The run's first jump, made from the menu: it stretches like any other.
            pose_ = Pose::kJumping;
            poseAge_ = 0;
        }
    }
    wasInMenu_ = inMenu;

    const bool grounded = player->isGrounded;
    const float vertical = body ? body->velocity().y : 0.0f;
    if (!grounded) {
        airborne_ = true;
        // Keeps the lowest value of the flight: -3, -8, -5 leaves -8. The landing frame's own
        // speed is not used.
        fall_ = std::min(fall_, vertical);
    } else if (airborne_) {
        airborne_ = false;
        // Must come before the reset below; a softer touchdown ends the flight with no landing
        // effects.
        if (fall_ <= -tuning::kLandingFallSpeed) Land();
        fall_ = 0;
    }
    if (grounded && chain_ > 0 && sinceJump_ >= tuning::kPerfectJumpWindow) chain_ = 0;

    EaseSquash(dt);
    MovePop(dt);
}

void JumpFeedback::Land() {
    ++landings_;
    pose_ = Pose::kLanding;
    poseAge_ = 0;
    Play(landAudio);
    if (!dust) return;
    const engine::Vec3 at = player->transform().position();
    dust->transform().SetPosition({at.x, at.y - tuning::kDustFeetBelow, at.z});
    dust->Play();
}

void JumpFeedback::EaseSquash(float dt) {
    poseAge_ += dt;
    float amount = 0;
    float sign = 0;
    if (pose_ == Pose::kLanding) {
        amount = tuning::kLandingSquash * Fading(poseAge_, tuning::kLandingSquashSeconds);
        sign = 1;
    } else if (pose_ == Pose::kJumping) {
        amount = tuning::kJumpStretch * Fading(poseAge_, tuning::kJumpStretchSeconds);
        sign = -1;
    }
    if (amount <= 0) pose_ = Pose::kPlain;
    // Width and height change oppositely: an amount of 0.2 gives 1.2 by 0.8 on landing and 0.8 by
    // 1.2 on a jump. With no pose it is exactly 1 by 1.
    squash_ = {1 + sign * amount, 1 - sign * amount};
    if (look) look->effectScale = squash_;
}

void JumpFeedback::MovePop(float dt) {
    if (!pop || !pop->gameObject().activeSelf()) return;
    popAge_ += dt;
    if (popAge_ >= tuning::kPopSeconds) {
        popAge_ = tuning::kPopSeconds;
        pop->gameObject().SetActive(false);
        return;
    }
    // Runs from 0 to just under 1, driving both the rise and the fade: at 0.75 the alpha is 0.5.
    const float life = popAge_ / tuning::kPopSeconds;
    const engine::Vec3 at = player ? player->transform().position() : engine::Vec3{};
    pop->transform().SetPosition({at.x, at.y + tuning::kPopAbove + tuning::kPopRise * life, at.z});
    // Full for the first half, then gone by the end.
    pop->color.a = std::clamp(2 * (1 - life), 0.0f, 1.0f);
}

void JumpFeedback::Play(const ClipRef& clip) {
    // Landing and chain sounds share this one source, so the clip is set anew before each play.
    if (!voice || !clip) return;
    voice->clip = clip;
    voice->Play();
}

}  // namespace game
