/*
 * Drives Input directly through its own methods, without SDL events, and checks the rules its
 * state follows. Presses, releases, taps and back are edges that read true until EndFrame, while a
 * held pointer, a finger still down and the axis values outlast it. The tests mark frame borders
 * by calling EndFrame themselves, so the place of a call before or after it decides what can still
 * be seen. The later tests cover how the horizontal axis and the acceleration are chosen from
 * keys, stick, accelerometer and scripted tilt.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/standard_systems.h"

namespace {

using engine::Input;
using engine::Touch;
using engine::Vec2;
using engine::Vec3;

// GoogleTest builds a new fixture for each test, so Input starts out idle every time.
class InputState : public ::testing::Test {
  protected:
    engine::Scene scene{engine::AddStandardSystems};
    // Must stay below scene: members are initialised in the order they are declared, and this one
    // is fetched from the scene.
    Input& input = scene.System<Input>();
};

TEST_F(InputState, PointerEdgesLastOneFrameAndHoldingLastsUntilRelease) {
    input.PointerPress({10, 20});
    EXPECT_TRUE(input.tap());
    EXPECT_TRUE(input.pointerDown());
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_EQ(input.pointerPosition(), (Vec2{10, 20}));

    input.EndFrame();
    EXPECT_FALSE(input.tap());
    EXPECT_FALSE(input.pointerDown());
    EXPECT_TRUE(input.pointerHeld());

    input.PointerMove({30, 40});
    // A release brings its own position, so the pointer ends at 35, 45 and not where the last move
    // left it.
    input.PointerRelease({35, 45});
    EXPECT_TRUE(input.pointerReleased());
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_EQ(input.pointerPosition(), (Vec2{35, 45}));

    input.EndFrame();
    EXPECT_FALSE(input.pointerReleased());
    // A release with nothing held (pressed outside the window) is no edge.
    input.PointerRelease({0, 0});
    EXPECT_FALSE(input.pointerReleased());
}

TEST_F(InputState, KeyTapAndBackAreEdgesWithoutAPointer) {
    input.KeyTap();
    input.Back();
    EXPECT_TRUE(input.tap());
    // A key tap has no position, so code that needs one has to ask pointerDown() rather than
    // tap().
    EXPECT_FALSE(input.pointerDown());
    EXPECT_TRUE(input.backPressed());
    input.EndFrame();
    EXPECT_FALSE(input.tap());
    EXPECT_FALSE(input.backPressed());
}

TEST_F(InputState, TouchPhasesMoveOnEachFrameAndEndedTouchesLeave) {
    input.TouchBegin(7, {100, 200});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).phase, Touch::kBegan);
    // Moving in the frame it began still reads as began.
    input.TouchMove(7, {110, 200});
    EXPECT_EQ(input.touch(0).phase, Touch::kBegan);

    input.EndFrame();
    EXPECT_EQ(input.touch(0).phase, Touch::kStationary);
    input.TouchMove(7, {120, 210});
    EXPECT_EQ(input.touch(0).phase, Touch::kMoved);
    EXPECT_EQ(input.touch(0).position, (Vec2{120, 210}));

    // The finger stays in the list with phase kEnded for the rest of this frame, so a reader can
    // still see where it lifted. The next EndFrame drops it, and touch(0) then answers with
    // fingerId -1 because the index is past the end.
    input.EndFrame();
    input.TouchEnd(7, {125, 215});
    EXPECT_EQ(input.touch(0).phase, Touch::kEnded);
    EXPECT_EQ(input.touchCount(), 1);

    input.EndFrame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_EQ(input.touch(0).fingerId, -1);
}

TEST_F(InputState, TheFirstFingerDrivesThePointerAndALaterOneDoesNotTap) {
    input.TouchBegin(1, {100, 100});
    EXPECT_TRUE(input.pointerDown());
    input.EndFrame();
    input.TouchBegin(2, {500, 500});
    EXPECT_FALSE(input.tap());
    EXPECT_EQ(input.touchCount(), 2);
    input.TouchMove(2, {600, 600});
    EXPECT_EQ(input.pointerPosition(), (Vec2{100, 100}));
    // Finger 2 is still down here, yet the pointer is released: it belongs to the finger that
    // started it and does not pass to another.
    input.TouchEnd(1, {150, 150});
    EXPECT_TRUE(input.pointerReleased());
    EXPECT_EQ(input.pointerPosition(), (Vec2{150, 150}));
}

TEST_F(InputState, TouchesBeyondTheLimitAreIgnoredWithAWarning) {
    int warnings = 0;
    // The sink holds a reference to the local counter, so the previous sink has to be back in
    // place before the test returns.
    auto previous = engine::SetLogSink([&warnings](engine::LogLevel level, std::string_view) {
        warnings += level == engine::LogLevel::kWarning;
    });
    // Three fingers more than fit, with one warning for each of them.
    for (int finger = 0; finger < Input::kMaxTouches + 3; ++finger)
        input.TouchBegin(finger, {static_cast<float>(finger), 0});
    engine::SetLogSink(previous);
    EXPECT_EQ(warnings, 3);
    EXPECT_EQ(input.touchCount(), Input::kMaxTouches);
    EXPECT_EQ(input.touch(-1).fingerId, -1);
}

TEST_F(InputState, StickDeadZoneIsTakenOutAndTheRestRescaled) {
    struct Case {
        float raw;
        float axis;
    };
    // The dead zone is 0.2 wide on both sides, so 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5 and full
    // deflection still reaches 1. Values past the range are clamped, and NaN reads as 0 instead of
    // spreading into the axis.
    const Case cases[] = {{0.1f, 0}, {-0.2f, 0}, {0.6f, 0.5f}, {-1, -1}, {1.5f, 1}, {NAN, 0}};
    for (const Case& c : cases) {
        input.SetStickAxis(c.raw);
        EXPECT_NEAR(input.horizontalAxis(), c.axis, 1e-6) << "raw " << c.raw;
    }
}

// Stronger means larger in magnitude: the key's -1 beats the stick's 0.5. The scripted tilt hides
// the other sources without erasing them, so after ClearTilt the stick value and the measured
// acceleration return without being set again.
TEST_F(InputState, TheStrongerOfKeysAndStickWinsAndAScriptedTiltOverridesBoth) {
    input.SetStickAxis(0.6f);  // 0.5 after the dead zone
    input.SetKeyboardAxis(-1);
    EXPECT_FLOAT_EQ(input.horizontalAxis(), -1);
    input.SetKeyboardAxis(0);
    EXPECT_FLOAT_EQ(input.horizontalAxis(), 0.5f);

    input.SetAcceleration({0.25f, -1, 0});
    input.SetTilt(-0.75f);
    EXPECT_FLOAT_EQ(input.horizontalAxis(), -0.75f);
    EXPECT_EQ(input.acceleration(), (Vec3{-0.75f, 0, 0}));
    input.ClearTilt();
    EXPECT_FLOAT_EQ(input.horizontalAxis(), 0.5f);
    EXPECT_EQ(input.acceleration(), (Vec3{0.25f, -1, 0}));
}

TEST_F(InputState, WithoutAnAccelerometerTheTiltFollowsTheAxis) {
    // No acceleration has been set in this test, so the axis value stands in as the x component.
    input.SetKeyboardAxis(1);
    EXPECT_EQ(input.acceleration(), (Vec3{1, 0, 0}));
}

TEST_F(InputState, HeldDirectionKeysAreTrackedOneByOne) {
    // The ids only tell the keys apart. Two keys for the same side read -1, not -2, and letting go
    // of one leaves the other in force; keys for opposite sides cancel to 0.
    constexpr int kLeft = 1, kA = 2, kRight = 3;
    input.SetAxisKeyHeld(kLeft, -1, true);
    input.SetAxisKeyHeld(kA, -1, true);
    EXPECT_FLOAT_EQ(input.horizontalAxis(), -1);
    input.SetAxisKeyHeld(kA, -1, false);
    EXPECT_FLOAT_EQ(input.horizontalAxis(), -1);
    input.SetAxisKeyHeld(kRight, 1, true);
    EXPECT_FLOAT_EQ(input.horizontalAxis(), 0);
    input.SetAxisKeyHeld(kLeft, -1, false);
    EXPECT_FLOAT_EQ(input.horizontalAxis(), 1);
    input.ReleaseAxisKeys();
    EXPECT_FLOAT_EQ(input.horizontalAxis(), 0);
}

}  // namespace
