/*
 * Drives particle systems through scene ticks of a sixtieth of a second and checks how many
 * particles live, where they are and when the owning object goes. Sparks builds a system whose
 * settings may still be changed before the first tick, when the burst appears; Ticks then moves
 * time on. Unless a test overrides them, a duration of 0.2 s and a lifetime of 0.5 s decide how
 * many ticks it needs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene.h"
#include "engine/render/particle_system.h"

namespace {

using engine::ObjectRef;
using engine::ParticleSystem;
using engine::Scene;

constexpr float kFrame = 1.0f / 60;

ParticleSystem& Sparks(Scene& scene, bool loop, int burst, float rate) {
    auto& object = scene.Create("sparks");
    object.transform().SetPosition({1, 2, 0});
    ParticleSystem& system = object.AddComponent<ParticleSystem>();
    system.loop = loop;
    system.burstCount = burst;
    system.emissionRate = rate;
    system.lifetime = 0.5f;
    system.duration = 0.2f;
    return system;
}

void Ticks(Scene& scene, int count) {
    for (int i = 0; i < count; ++i) scene.Tick(kFrame);
}

TEST(RenderParticleSystem, OneShotWithStopActionRemoveTakesItsObjectAway) {
    Scene scene;
    ParticleSystem& system = Sparks(scene, false, 5, 20);
    system.stopActionRemove = true;
    // The reference turns false once the object is gone; system dangles from then on and must not
    // be used.
    ObjectRef object = &system.gameObject();
    Ticks(scene, 1);
    EXPECT_EQ(system.particleCount(), 5);
    // Emission ends after 0.2 s, the last particle dies 0.5 s after it was born.
    Ticks(scene, 20);
    // 21 ticks are 0.35 s: past the 0.2 s of emission, short of the last particle's death near 0.7
    // s, which tick 51 (0.85 s) has passed.
    ASSERT_TRUE(object);
    EXPECT_FALSE(system.isPlaying());
    EXPECT_GT(system.particleCount(), 0);
    Ticks(scene, 30);
    EXPECT_FALSE(object);
}

TEST(RenderParticleSystem, KeptWithoutStopActionOrWhileLooping) {
    Scene scene;
    ParticleSystem& oneShot = Sparks(scene, false, 3, 0);
    ParticleSystem& looping = Sparks(scene, true, 3, 20);
    looping.stopActionRemove = true;
    ObjectRef a = &oneShot.gameObject();
    ObjectRef b = &looping.gameObject();
    // Two seconds are ten durations, so the looping system has restarted many times.
    Ticks(scene, 120);
    EXPECT_TRUE(a);
    EXPECT_EQ(oneShot.particleCount(), 0);
    ASSERT_TRUE(b);
    EXPECT_TRUE(looping.isPlaying());
    EXPECT_GT(looping.particleCount(), 0);
    // Stopped, a looping system goes too once its particles are gone.
    looping.Stop();
    Ticks(scene, 40);
    EXPECT_FALSE(b);
}

TEST(RenderParticleSystem, PoolCapsTheParticlesAndEmissionFollowsTheRate) {
    Scene scene;
    ParticleSystem& burst = Sparks(scene, true, 100, 0);
    burst.maxParticles = 10;
    ParticleSystem& steady = Sparks(scene, true, 0, 30);
    // Outlives the test, so that no death lowers the count of emitted particles.
    steady.lifetime = 10;
    Ticks(scene, 1);
    EXPECT_EQ(burst.particleCount(), 10);
    Ticks(scene, 59);  // one second of 30 a second
    EXPECT_NEAR(steady.particleCount(), 30, 1);
}

TEST(RenderParticleSystem, WaitsForPlayWithoutPlayOnAwake) {
    Scene scene;
    auto& object = scene.Create("dust");
    // playOnAwake has to be false before the component exists, so it is set on a prototype that
    // AddComponent receives.
    ParticleSystem prototype;
    prototype.playOnAwake = false;
    prototype.burstCount = 4;
    ParticleSystem& system = object.AddComponent<ParticleSystem>(prototype);
    Ticks(scene, 5);
    EXPECT_FALSE(system.isPlaying());
    EXPECT_EQ(system.particleCount(), 0);
    system.Play();
    Ticks(scene, 1);
    EXPECT_EQ(system.particleCount(), 4);
}

TEST(RenderParticleSystem, ParticlesMoveUnderGravityFromTheObject) {
    Scene scene;
    ParticleSystem& system = Sparks(scene, false, 1, 0);
    system.startSpeedMin = system.startSpeedMax = 0;
    system.gravity = {0, -10};
    Ticks(scene, 1);
    ASSERT_EQ(system.particleCount(), 1);
    EXPECT_FLOAT_EQ(system.particles()[0].position.x, 1);
    EXPECT_FLOAT_EQ(system.particles()[0].position.y, 2);
    Ticks(scene, 10);
    // Ten ticks are 1/6 s, a fall of about 0.5 x 10 / 36 = 0.14.
    EXPECT_LT(system.particles()[0].position.y, 2 - 0.1f);
    EXPECT_FLOAT_EQ(system.particles()[0].position.x, 1);
}

TEST(RenderParticleSystem, SameSeedGivesTheSameParticles) {
    auto run = [](uint64_t seed) {
        Scene scene;
        scene.random().Seed(seed);
        ParticleSystem& system = Sparks(scene, true, 8, 40);
        // Spreads the births over an area, so positions depend on the scene's random numbers.
        system.shapeSize = {2, 1};
        Ticks(scene, 20);
        std::vector<float> out;
        for (const auto& p : system.particles()) {
            out.push_back(p.position.x);
            out.push_back(p.position.y);
        }
        return out;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

}  // namespace
