#pragma once

#include <array>
#include <string_view>

#include "engine/core/field_table.h"
#include "engine/render/particle_system.h"
#include "engine/ui/world_text.h"
#include "game/common/field_types.h"
#include "game/common/partner.h"
#include "game/player/feedback_tuning.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace game {

class CameraShake;
class CharacterState;
class Traductions;

// How jumps and landings feel: dust and a squash where the character lands, a stretch as it
// jumps, a sound for each, and the "Perfect!" pop that counts perfect jumps in a row. It
// only watches and draws: nothing the run reads is touched.
//
// A chain of perfect jumps lasts while each jump comes within the perfect-jump window of
// the one before. A normal jump ends it; so does standing on the ground once the window has
// closed (a landing that came too late), because the next jump from there can only be a
// normal one.
class JumpFeedback : public engine::ComponentWithFields<JumpFeedback> {
  public:
    engine::Ref<engine::ParticleSystem> dust;
    engine::Ref<engine::WorldText> pop;
    AudioSourceRef voice;
    ClipRef landAudio;
    std::array<ClipRef, tuning::kChainSounds> chainAudio;

    // Called by the character's jump routines as they start.
    void OnJump(bool perfect);
    void OnThunderJump();

    void Start() override;
    void Update() override;
    bool Dumped() const override { return true; }
    static constexpr auto Fields();

    int chain() const { return chain_; }
    int landings() const { return landings_; }
    engine::Vec2 squash() const { return squash_; }

  private:
    enum class Pose { kPlain, kLanding, kJumping };

    void Land();
    void EaseSquash(float dt);
    void MovePop(float dt);
    void Play(const ClipRef& clip);
    int DustParticles() const { return dust ? dust->particleCount() : 0; }

    Partner<CharacterState> player = nullptr;
    Partner<engine::Rigidbody> body = nullptr;
    Partner<engine::SpriteRenderer> look = nullptr;
    Partner<Traductions> trad = nullptr;
    Partner<CameraShake> shake = nullptr;

    int chain_ = 0;
    int landings_ = 0;
    int journeyLaunches_ = 0;
    bool airborne_ = false;
    // The fastest fall since the character left the ground (negative: down).
    float fall_ = 0;
    float sinceJump_ = 1;
    bool wasInMenu_ = true;
    Pose pose_ = Pose::kPlain;
    float poseAge_ = 0;
    engine::Vec2 squash_{1, 1};
    float popAge_ = tuning::kPopSeconds;
};

constexpr auto JumpFeedback::Fields() {
    using C = JumpFeedback;
    using engine::Asset, engine::Figure, engine::Reference, engine::Shown;
    return std::tuple{
        Reference("dust", &C::dust),
        Reference("pop", &C::pop),
        Reference("voice", &C::voice),
        Asset("landAudio", &C::landAudio),
        Asset("chainAudio", &C::chainAudio),
        Shown("chain", &C::chain_),
        Shown("landings", &C::landings_),
        Shown("journeyLaunches", &C::journeyLaunches_),
        Shown("airborne", &C::airborne_),
        Shown("sinceJump", &C::sinceJump_),
        Figure("squash.x", [](const C& c) { return c.squash_.x; }),
        Figure("squash.y", [](const C& c) { return c.squash_.y; }),
        Figure("dustParticles", [](const C& c) { return c.DustParticles(); }),
        Figure("dustPerLanding", [](const C&) { return tuning::kDustPerLanding; }),
        Shown("popAge", &C::popAge_),
        Figure("popText", [](const C& c) { return c.pop ? std::string_view(c.pop->text) : ""; }),
    };
}

}  // namespace game
