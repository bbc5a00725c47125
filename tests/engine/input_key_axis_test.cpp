/*
 * Holds and releases movement keys, ticks the scene in frames of a sixtieth of a second and counts
 * the frames until the axis reaches a value. Rise and fall times are seconds for the whole way
 * between still and full, so 0.05 s takes 3 frames and 0.1 s takes 6.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/standard_systems.h"

namespace {

using engine::Input;

constexpr float kFrame = 1.0f / 60;
// These numbers only tell one held key from another; the direction is passed separately.
constexpr int kRight = 7;
constexpr int kLeft = 8;

class KeyAxis : public ::testing::Test {
  protected:
    // Must be declared before the reference below, which is taken from it.
    engine::Scene scene{engine::AddStandardSystems};
    Input& input = scene.System<Input>();

    // Frames until the axis reads `value`, at most a second of them (-1: never).
    int FramesUntil(float value) {
        // The axis is compared before each tick, so 0 means it was already there without a frame
        // passing.
        for (int frames = 0; frames <= 60; ++frames) {
            if (std::fabs(input.horizontalAxis() - value) < 1e-6f) return frames;
            scene.Tick(kFrame);
        }
        return -1;
    }
};

TEST_F(KeyAxis, ReachesFullAndComesBackAtItsPace) {
    struct Case {
        float rise, fall;
        int framesToFull, framesToStill;
    };
    const Case cases[] = {
        {0, 0, 0, 0}, {0.05f, 0, 3, 0}, {0, 0.05f, 0, 3}, {0.05f, 0.05f, 3, 3}, {0.1f, 0.05f, 6, 3},
    };
    // Each case ends with the axis at 0, which is where the next one has to start.
    for (const Case& c : cases) {
        input.SetKeyAxisResponse(c.rise, c.fall);
        input.SetAxisKeyHeld(kRight, 1, true);
        EXPECT_EQ(FramesUntil(1), c.framesToFull) << "rise " << c.rise;
        input.SetAxisKeyHeld(kRight, 1, false);
        EXPECT_EQ(FramesUntil(0), c.framesToStill) << "fall " << c.fall;
    }
}

TEST_F(KeyAxis, TurningRoundGoesThroughStillAtTheFallsPaceThenRises) {
    input.SetKeyAxisResponse(0.1f, 0.05f);
    input.SetAxisKeyHeld(kRight, 1, true);
    ASSERT_EQ(FramesUntil(1), 6);
    input.SetAxisKeyHeld(kRight, 1, false);
    input.SetAxisKeyHeld(kLeft, -1, true);
    // Back to still in three frames, then six more to full on the other side.
    EXPECT_EQ(FramesUntil(0), 3);
    EXPECT_EQ(FramesUntil(-1), 6);
}

TEST_F(KeyAxis, KeysLostWithTheFocusStopAtOnceAndBadTimesMeanAtOnce) {
    // A fall of 0.5 s would need 30 frames, so reading 0 without a tick shows that the release
    // skips it.
    input.SetKeyAxisResponse(0.05f, 0.5f);
    input.SetAxisKeyHeld(kRight, 1, true);
    ASSERT_EQ(FramesUntil(1), 3);
    input.ReleaseAxisKeys();
    EXPECT_EQ(input.horizontalAxis(), 0);

    // Neither value is a usable time; both act as 0, and the axis jumps to full without a tick.
    input.SetKeyAxisResponse(std::numeric_limits<float>::quiet_NaN(), -1);
    input.SetAxisKeyHeld(kLeft, -1, true);
    EXPECT_EQ(input.horizontalAxis(), -1);
    // A frame of no length, or a broken one, moves nothing.
    input.SetKeyAxisResponse(0.05f, 0.05f);
    input.SetAxisKeyHeld(kLeft, -1, false);
    scene.Tick(0);
    scene.Tick(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(input.horizontalAxis(), -1);
}

}  // namespace
