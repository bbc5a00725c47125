/*
 * Checks the arithmetic of the night light twice. The first tests ask for the light at one screen
 * point, given an ambient level and the pools that PoolFor makes of a light's range and intensity.
 * The later ones size a LightMapImage, draw ambient and pools into it, and hold its pixels against
 * that point function as the reference. Resize has to come before Draw, since it sets the map's
 * size and the downscale that ties map pixels to the screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/light_map.h"
#include "engine/render/render_system.h"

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
    // World light is held to 0..1 and mixed linearly: 2 counts as 1, -0.5 as 0, and 0.5 lands
    // midway, so a floor of 0.12 would give 0.56.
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
        // The radius grows with the square root of the intensity, which -1 does not have, so the
        // result must be exactly zero rather than NaN.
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
    // Must stay in rising order, as each pass is compared with the one before. The reaches are 80,
    // 105 and 152 pixels and the probe is 86 pixels out, so only the first pool misses it.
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
    // The light has to be dim: values stop at 1, and a 2.5 pool reaches that at its centre alone,
    // which would hide the second pool's share.
    LightPool one = PoolFor(kCenter, 1, 0.7f, kPixelsPerUnit);
    std::vector<LightPool> single{one};
    std::vector<LightPool> twice{one, one};
    float base = Floor();
    float added = LightMapValueAt(kCenter, 0, single) - base;
    EXPECT_NEAR(LightMapValueAt(kCenter, 0, twice) - base, 2 * added, 1e-5f);
}

TEST(RenderLightMap, ColouredLightsTintTheirPoolAndTheWorld) {
    // At its centre this pool has full brightness, so each channel gains its own colour: red is
    // cut off at 1, green gains 0.5 and blue keeps the floor.
    std::vector<LightPool> pools{PoolFor(kCenter, 1, 2.5f, kPixelsPerUnit, {1, 0.5f, 0, 1})};
    engine::Color warm = engine::LightMapColorAt(kCenter, engine::AmbientColor(0), pools);
    EXPECT_FLOAT_EQ(warm.r, 1);
    EXPECT_NEAR(warm.g, engine::kNightFloor.g + 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(warm.b, engine::kNightFloor.b);
    // At world light 1 the floor no longer counts and the ambient is the light's own colour.
    engine::Color dusk = engine::AmbientColor(1, {1, 0.6f, 0.4f, 1});
    EXPECT_FLOAT_EQ(dusk.g, 0.6f);
}

}  // namespace

namespace {

TEST(RenderLightMapImage, CoversTheScreenWithAboutTheSameNumberOfMapPixels) {
    struct Case {
        int width, height;
        int downscale, mapWidth, mapHeight;
    };
    // Sizes are divided by the downscale and rounded up so that the last pixels are covered: 1280
    // / 3 = 426.7 gives 427, 301 / 2 gives 151. An empty or negative screen still gets a 1 x 1
    // map.
    for (Case c :
         {Case{540, 960, 2, 270, 480}, Case{1080, 1920, 4, 270, 480}, Case{720, 1280, 3, 240, 427},
          Case{301, 203, 2, 151, 102}, Case{0, -5, 2, 1, 1}}) {
        engine::LightMapImage map;
        map.Resize(c.width, c.height);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(map.downscale(), c.downscale);
        EXPECT_EQ(map.width(), c.mapWidth);
        EXPECT_EQ(map.height(), c.mapHeight);
    }
}

// Every map pixel against the one description of the light at the screen point it stands
// for: pools overlapping, coloured, cut by the screen's edge, and too small to see.
TEST(RenderLightMapImage, EveryPixelIsTheLightAtThePointItStandsFor) {
    for (engine::Screen screen : {engine::Screen{540, 960}, engine::Screen{1080, 1920}}) {
        SCOPED_TRACE(screen.width);
        const float ppu = static_cast<float>(screen.height) / 10;
        const Vec2 centre{screen.width / 2.0f, screen.height / 2.0f};
        // The last pool's radius is 0.004 x 96 = 0.38 pixels on the smaller screen, less than one
        // map pixel.
        const std::vector<LightPool> pools{
            PoolFor(centre, 2.5f, 1.2f, ppu),
            PoolFor(centre + Vec2{0.5f * ppu, 0.3f * ppu}, 0.8f, 0.7f, ppu, {1, 0.95f, 0.7f, 1}),
            PoolFor({0, 0}, 1, 2.5f, ppu, {0.3f, 0.5f, 1, 1}),
            PoolFor({centre.x, 10}, 0.004f, 1, ppu),
        };
        const engine::Color ambient = engine::AmbientColor(0.35f, {1, 0.9f, 0.8f, 1});
        engine::LightMapImage map;
        map.Resize(screen.width, screen.height);
        map.Draw(ambient, pools);
        const float k = static_cast<float>(map.downscale());
        float worst = 0;
        for (int y = 0; y < map.height(); ++y)
            for (int x = 0; x < map.width(); ++x) {
                // A map pixel stands for the centre of its block: with a downscale of 4, pixel 0
                // is compared at screen coordinate 2.
                Vec2 at{(x + 0.5f) * k, (y + 0.5f) * k};
                engine::Color want = engine::LightMapColorAt(at, ambient, pools);
                engine::Color got = map.At(x, y);
                worst = std::max({worst, std::fabs(got.r - want.r), std::fabs(got.g - want.g),
                                  std::fabs(got.b - want.b)});
                ASSERT_EQ(map.Row(y)[x] >> 24, 255u);
            }
        // Rounding each pool's share to a level: within one level per pool that reaches.
        EXPECT_LE(worst, 2.5f / 255);
    }
}

TEST(RenderLightMapImage, PoolsOfNoLightOrOutOfReachLeaveTheAmbient) {
    engine::LightMapImage map;
    map.Resize(40, 40);
    const engine::Color ambient = engine::AmbientColor(0);
    const float nan = std::nanf("");
    // The two off-screen pools reach 15.8 pixels and end well short of the 40-pixel screen. The
    // NaN centre matters because it compares false with every bound.
    const std::vector<LightPool> pools{
        PoolFor({20, 20}, 1, 0, 10),      PoolFor({20, 20}, 1, -1, 10),
        PoolFor({200, 200}, 1, 2.5f, 10), PoolFor({-50, 20}, 1, 2.5f, 10),
        PoolFor({nan, 20}, 1, 2.5f, 10),
    };
    map.Draw(ambient, pools);
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x) ASSERT_EQ(map.Row(y)[x], map.Row(0)[0]);
    EXPECT_NEAR(map.At(0, 0).b, engine::kNightFloor.b, 0.5f / 255);
}

}  // namespace
