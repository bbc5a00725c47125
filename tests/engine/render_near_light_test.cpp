#include <gtest/gtest.h>

#include <vector>

#include "engine/render/light_map.h"

namespace {

using engine::Color;
using engine::LightPool;
using engine::PixelRect;

constexpr Color kNight{0.1f, 0.1f, 0.1f, 1};
constexpr float kPlateau = 0.6f;

// A pool of radius 100 at the origin that lights near things by half.
LightPool Lantern() {
    LightPool pool;
    pool.center = {0, 0};
    pool.radius = 100;
    pool.brightness = 1;
    pool.nearBrightness = 0.5f;
    return pool;
}

// A near thing is lit as a whole by the part of it nearest the lantern, and the plateau
// keeps the light whole most of the way out.
TEST(RenderNearLight, ThingsAreLitByTheirPartNearestThePool) {
    struct Case {
        const char* what;
        PixelRect rect;
        float light;
    } cases[] = {
        {"over the centre", {-10, -10, 20, 20}, 0.6f},
        {"its near edge on the plateau", {50, -5, 300, 10}, 0.6f},
        {"its near corner on the plateau", {40, 30, 50, 50}, 0.6f},
        {"halfway down the fade", {80, -5, 50, 10}, 0.35f},
        {"beyond the rim", {101, -5, 50, 10}, 0.1f},
    };
    const std::vector<LightPool> pools{Lantern()};
    for (const Case& c : cases) {
        Color got = engine::NearLightFor(c.rect, kNight, pools, kPlateau);
        EXPECT_NEAR(got.r, c.light, 1e-4f) << c.what;
        EXPECT_FLOAT_EQ(got.r, got.b) << c.what;
    }
}

TEST(RenderNearLight, PoolsAddAndClampAndEmptyOnesAreSkipped) {
    LightPool empty = Lantern();
    empty.radius = 0;
    const std::vector<LightPool> pools{Lantern(), Lantern(), Lantern(), empty};
    EXPECT_FLOAT_EQ(engine::NearLightFor({-1, -1, 2, 2}, kNight, pools, kPlateau).g, 1);
    EXPECT_FLOAT_EQ(engine::NearFalloff(0.6f, kPlateau), 1);
    EXPECT_FLOAT_EQ(engine::NearFalloff(1, kPlateau), 0);
    // A plateau of the whole radius would divide by nothing at the rim.
    EXPECT_FLOAT_EQ(engine::NearFalloff(0.999f, 1), 0.0f + engine::NearFalloff(0.999f, 0.99f));
}

}  // namespace
