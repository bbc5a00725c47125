/*
 * Simulates particles in a pool whose first alive_ entries are the living ones. Play arms the
 * burst and restarts the emission clock; each Update then fits the pool, ages and moves the
 * living, and emits new particles last, so a newborn stays at its starting point until the next
 * Update. A one-shot stops itself after its duration, and the object can then be removed once the
 * pool is empty.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// A capacity beyond this is a typo, not an effect.
constexpr int kMaxCapacity = 10000;

}  // namespace

void ParticleSystem::Awake() {
    // The pool is made with the copy, not in its first frame of play.
    FitPool();
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    playing_ = true;
    played_ = true;
    // The burst waits for the next Update, so it starts from where the object is then.
    burstPending_ = true;
    elapsed_ = 0;
    emitDebt_ = 0;
}

void ParticleSystem::UseOwnRandom(uint64_t seed) {
    ownRandom_ = true;
    random_.Seed(seed);
}

void ParticleSystem::Stop() {
    playing_ = false;
    burstPending_ = false;
}

void ParticleSystem::FitPool() {
    auto capacity = static_cast<size_t>(std::clamp(maxParticles, 0, kMaxCapacity));
    if (pool_.size() == capacity) return;
    pool_.resize(capacity);
    // Shrinking the pool cuts off the living particles beyond its new end.
    alive_ = std::min(alive_, static_cast<int>(capacity));
}

void ParticleSystem::Emit(int count) {
    Random& random = ownRandom_ ? random_ : scene().random();
    Vec3 origin = transform().position();
    int room = static_cast<int>(pool_.size()) - alive_;
    // Births beyond the free room are dropped, not queued.
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) {
        Particle& p = pool_[static_cast<size_t>(alive_++)];
        // A particle takes its random numbers in a fixed order; changing that order or their count
        // changes what a seed produces.
        float degrees = random.Range(directionMin, directionMax);
        float speed = random.Range(startSpeedMin, startSpeedMax);
        float radians = degrees * std::numbers::pi_v<float> / 180;
        p.position = {origin.x + random.Range(-0.5f, 0.5f) * shapeSize.x,
                      origin.y + random.Range(-0.5f, 0.5f) * shapeSize.y};
        p.velocity = {std::cos(radians) * speed, std::sin(radians) * speed};
        p.age = 0;
        p.lifetime = std::max(lifetime, 1e-3f);
    }
}

void ParticleSystem::Update() {
    FitPool();
    float dt = scene().time().deltaTime;
    for (int i = 0; i < alive_;) {
        Particle& p = pool_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last living particle fills the gap, and i stays put so that the moved one is
            // updated too. The pool therefore keeps no birth order.
            p = pool_[static_cast<size_t>(--alive_)];
            continue;
        }
        p.velocity = p.velocity + gravity * dt;
        p.position = p.position + p.velocity * dt;
        ++i;
    }
    if (playing_) {
        if (burstPending_) {
            burstPending_ = false;
            Emit(std::max(burstCount, 0));
        }
        // For example, with duration 1, 0.9 elapsed and a frame of 0.25, a one-shot emits for only
        // 0.1 seconds.
        float before = elapsed_;
        elapsed_ += dt;
        // A one-shot emits only for the part of this frame inside its duration.
        float emitting = loop ? dt : std::max(0.0f, std::min(elapsed_, duration) - before);
        float rate = std::isfinite(emissionRate) && emissionRate > 0 ? emissionRate : 0;
        // Fractions carry over between frames: 10 a second at 60 frames a second adds a sixth of a
        // particle each time.
        emitDebt_ += rate * emitting;
        // The negated test also catches NaN, which would otherwise stay in the sum.
        if (!(emitDebt_ >= 0)) emitDebt_ = 0;
        auto due = static_cast<int>(std::min(emitDebt_, static_cast<float>(kMaxCapacity)));
        // Paid off even when the pool is full, so no backlog bursts out later.
        emitDebt_ -= static_cast<float>(due);
        Emit(due);
        if (!loop && elapsed_ >= duration) playing_ = false;
        // Keeps the overshoot, so the cycles do not drift.
        if (loop && duration > 0 && elapsed_ >= duration) elapsed_ = std::fmod(elapsed_, duration);
    }
    // Without played_, an effect still waiting for its first Play would be removed at once.
    if (stopActionRemove && played_ && !playing_ && alive_ == 0) scene().Remove(gameObject());
}

void ParticleSystem::Reflect(FieldVisitor& visitor) {
    visitor.Field("emissionRate", emissionRate);
    visitor.ReadOnly("playing", playing_ ? 1 : 0);
    visitor.ReadOnly("particles", alive_);
}

}  // namespace engine
