#pragma once

#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/render/sprite.h"

namespace engine {

// Sparks and dust: particles from a fixed pool, simulated in Update with the scene's random
// source (a seeded run gives the same particles) and drawn as sprites sorted with the
// SpriteRenderers by sortingOrder and depth.
class ParticleSystem : public ComponentOf<ParticleSystem> {
  public:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
    };

    float emissionRate = 10;  // particles a second while playing
    int burstCount = 0;       // emitted at once when playing starts
    float lifetime = 1;       // seconds
    float startSpeedMin = 0.5f;
    float startSpeedMax = 1.5f;
    // Emission directions, degrees counter-clockwise from +x.
    float directionMin = 0;
    float directionMax = 360;
    Vec2 gravity{0, 0};      // world units / s^2
    Vec2 shapeSize{0, 0};    // particles start anywhere in this box around the object
    float startSize = 0.2f;  // world units across
    float endSize = 0.05f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    SpriteRef sprite;  // without one, particles are filled squares
    bool additive = true;
    int sortingOrder = 0;
    bool loop = true;
    float duration = 1;  // seconds of emission of a one-shot (a loop's cycle)
    bool playOnAwake = true;
    // Removes the object once it stopped playing and its last particle died.
    bool stopActionRemove = false;
    int maxParticles = 64;

    void Play();
    // Draws from a seeded source of its own instead of the scene's: a presentation effect
    // then never shifts the game's chance (the column a seed builds).
    void UseOwnRandom(uint64_t seed);
    // Stops emitting; particles in flight live out their lives.
    void Stop();
    bool isPlaying() const { return playing_; }
    int particleCount() const { return alive_; }
    std::span<const Particle> particles() const {
        return {pool_.data(), static_cast<size_t>(alive_)};
    }

    void Awake() override;
    void Update() override;
    void Reflect(FieldVisitor& visitor) override;

  private:
    void FitPool();
    void Emit(int count);

    std::vector<Particle> pool_;
    int alive_ = 0;
    bool playing_ = false;
    bool played_ = false;
    bool burstPending_ = false;
    float elapsed_ = 0;
    float emitDebt_ = 0;
    bool ownRandom_ = false;
    Random random_;
};

}  // namespace engine
