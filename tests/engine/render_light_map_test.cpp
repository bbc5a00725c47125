#include <gtest/gtest.h>

#include <vector>

#include "engine/render/light_map.h"

namespace {

using engine::LightMapValueAt;
using engine::LightPool;
using engine::PoolFor;
using engine::Vec2;

constexpr float kPixelsPerUnit = 96;
constexpr Vec2 kCenter{270, 480};

float Floor() {
    return engine::Brightness(engine::kNightFloor);
}

TEST(RenderLightMap, WorldLightMovesFromTheNightFloorToFullyLit) {
    struct Case {
        float world;
        float expected;
    };
    const float floor = Floor();
    for (Case c : {Case{1, 1}, Case{2, 1}, Case{0, floor}, Case{-0.5f, floor},
                   Case{0.5f, (floor + 1) / 2}}) {
        EXPECT_NEAR(LightMapValueAt(kCenter, c.world, {}), c.expected, 1e-5f)
            << "world light " << c.world;
    }
    // Dark, yet not black: about an eighth of the light, bluish.
    EXPECT_GT(floor, 0.10f);
    EXPECT_LT(floor, 0.15f);
    EXPECT_GT(engine::kNightFloor.b, engine::kNightFloor.r);
}

TEST(RenderLightMap, PointLightOfIntensityZeroOrLessAddsNothing) {
    for (float intensity : {0.0f, -1.0f}) {
        LightPool pool = PoolFor(kCenter, 2, intensity, kPixelsPerUnit);
        EXPECT_EQ(pool.radius, 0);
        EXPECT_EQ(pool.brightness, 0);
        std::vector<LightPool> pools{pool};
        EXPECT_FLOAT_EQ(LightMapValueAt(kCenter, 0, pools), Floor());
    }
}

TEST(RenderLightMap, StrongerPointLightsGiveLargerBrighterPools) {
    const float intensities[] = {0.7f, 1.2f, 2.5f};
    float lastRadius = 0;
    float lastCentre = Floor();
    float lastAtRim = Floor();
    // A point 0.9 world units away: outside the 0.7 pool's reach of range x sqrt(0.7).
    const Vec2 probe{kCenter.x + 0.9f * kPixelsPerUnit, kCenter.y};
    for (float intensity : intensities) {
        std::vector<LightPool> pools{PoolFor(kCenter, 1, intensity, kPixelsPerUnit)};
        float centre = LightMapValueAt(kCenter, 0, pools);
        float rim = LightMapValueAt(probe, 0, pools);
        EXPECT_GT(pools[0].radius, lastRadius) << intensity;
        EXPECT_GT(centre, lastCentre) << intensity;
        if (intensity > 0.7f) {
            EXPECT_GT(rim, lastAtRim) << intensity;
        } else {
            EXPECT_FLOAT_EQ(rim, Floor());
        }
        lastRadius = pools[0].radius;
        lastCentre = centre;
        lastAtRim = rim;
    }
    // The strongest pool lights its centre fully even at night.
    EXPECT_FLOAT_EQ(lastCentre, 1);
}

TEST(RenderLightMap, PoolFadesSmoothlyToItsRimAndPoolsAdd) {
    EXPECT_FLOAT_EQ(engine::PoolFalloff(0), 1);
    EXPECT_FLOAT_EQ(engine::PoolFalloff(1), 0);
    EXPECT_FLOAT_EQ(engine::PoolFalloff(3), 0);
    float last = 1;
    for (float t = 0.1f; t < 1; t += 0.1f) {
        EXPECT_LT(engine::PoolFalloff(t), last) << t;
        last = engine::PoolFalloff(t);
    }
    LightPool one = PoolFor(kCenter, 1, 0.7f, kPixelsPerUnit);
    std::vector<LightPool> single{one};
    std::vector<LightPool> twice{one, one};
    float base = Floor();
    float added = LightMapValueAt(kCenter, 0, single) - base;
    EXPECT_NEAR(LightMapValueAt(kCenter, 0, twice) - base, 2 * added, 1e-5f);
}

TEST(RenderLightMap, ColouredLightsTintTheirPoolAndTheWorld) {
    std::vector<LightPool> pools{PoolFor(kCenter, 1, 2.5f, kPixelsPerUnit, {1, 0.5f, 0, 1})};
    engine::Color warm = engine::LightMapColorAt(kCenter, engine::AmbientColor(0), pools);
    EXPECT_FLOAT_EQ(warm.r, 1);
    EXPECT_NEAR(warm.g, engine::kNightFloor.g + 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(warm.b, engine::kNightFloor.b);
    engine::Color dusk = engine::AmbientColor(1, {1, 0.6f, 0.4f, 1});
    EXPECT_FLOAT_EQ(dusk.g, 0.6f);
}

}  // namespace
