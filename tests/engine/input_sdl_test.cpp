/*
 * Feeds hand-built SDL events through engine::HandleSdlEvent into the Input system of a fresh
 * scene and checks what Input then reports for the frame. Small builders fill in the event fields
 * a test needs, a table pairs event lists with the expected state, and a loop replays the rows. No
 * test here calls EndFrame, so a press and its release are both still visible when the row is
 * checked. Two further tests cover controller plug events and the conversion of accelerometer
 * readings to tilt.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/standard_systems.h"

namespace {

using engine::Input;
using engine::Vec2;

// SDL_Event is a union, so the fields are written through the member that matches the type. The
// button argument is ignored for motion. Passing SDL_TOUCH_MOUSEID as which marks a mouse event
// that SDL made from a touch.
SDL_Event Mouse(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// x and y are fractions of the window from 0 to 1, as SDL reports touches, not points as in Mouse.
// The default device is just an id other than SDL_MOUSE_TOUCHID, which marks a touch that SDL made
// from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 3) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The key symbol is derived from the scancode, so the two agree whichever one the handler reads. A
// nonzero repeat marks a key-down that comes from holding the key.
SDL_Event Key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    e.key.repeat = repeat;
    return e;
}

// value is SDL's raw reading, which runs from -32768 to 32767, one step further to the left than
// to the right.
SDL_Event StickX(Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = value;
    return e;
}

SDL_Event Pad(Uint8 button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = button;
    return e;
}

SDL_Event FocusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

// The defaults describe a frame without input, so a row that expects {} claims that its events
// leave no trace.
struct Expect {
    bool tap = false;
    bool pointerDown = false;
    bool held = false;
    bool released = false;
    bool back = false;
    float axis = 0;
    // A touch that ended still counts in its last frame, which is why "finger down and up" expects
    // 1.
    int touches = 0;
    // In screen pixels, not window points.
    Vec2 position{};
};

struct Case {
    std::string name;
    std::vector<SDL_Event> events;
    Expect expect;
};

// The window is 540 x 960 points on a 1080 x 1920 pixel screen (a high-density display),
// so window coordinates double on their way in.
TEST(InputSdl, EventsMapToTheFrameState) {
    // Finger fractions scale by the screen: 0.5 of 1080 is 540 and 0.25 of 1920 is 480. For the
    // stick, 19660 / 32767 is about 0.6, and past a dead zone of 0.2 that becomes (0.6 - 0.2) /
    // 0.8 = 0.5, while 6000 is about 0.18 and reads as 0.
    const Case cases[] = {
        {"left press",
         {Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200)},
         {.tap = true, .pointerDown = true, .held = true, .position = {200, 400}}},
        {"left press and release",
         {Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200),
          Mouse(SDL_MOUSEMOTION, 0, 110, 210), Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 220)},
         {.tap = true, .pointerDown = true, .released = true, .position = {240, 440}}},
        {"right press", {Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 200)}, {}},
        {"mouse copy of a touch",
         {Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200, SDL_TOUCH_MOUSEID)},
         {}},
        {"finger down",
         {Finger(SDL_FINGERDOWN, 42, 0.5f, 0.25f)},
         {.tap = true, .pointerDown = true, .held = true, .touches = 1, .position = {540, 480}}},
        {"finger down and up",
         {Finger(SDL_FINGERDOWN, 42, 0.5f, 0.25f), Finger(SDL_FINGERUP, 42, 0.75f, 0.5f)},
         {.tap = true,
          .pointerDown = true,
          .released = true,
          .touches = 1,
          .position = {810, 960}}},
        {"touch copy of the mouse", {Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)}, {}},
        {"space", {Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE)}, {.tap = true}},
        {"space held down (auto-repeat)", {Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, 1)}, {}},
        {"return", {Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN)}, {.tap = true}},
        {"escape", {Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE)}, {.back = true}},
        {"android back", {Key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK)}, {.back = true}},
        {"left arrow", {Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT)}, {.axis = -1}},
        {"a", {Key(SDL_KEYDOWN, SDL_SCANCODE_A)}, {.axis = -1}},
        {"d", {Key(SDL_KEYDOWN, SDL_SCANCODE_D)}, {.axis = 1}},
        {"a down and up", {Key(SDL_KEYDOWN, SDL_SCANCODE_A), Key(SDL_KEYUP, SDL_SCANCODE_A)}, {}},
        {"left and a, a let go",
         {Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT), Key(SDL_KEYDOWN, SDL_SCANCODE_A),
          Key(SDL_KEYUP, SDL_SCANCODE_A)},
         {.axis = -1}},
        {"right held, focus lost", {Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT), FocusLost()}, {}},
        {"stick full right", {StickX(32767)}, {.axis = 1}},
        {"stick full left", {StickX(-32768)}, {.axis = -1}},
        {"stick inside the dead zone", {StickX(6000)}, {}},
        {"stick halfway past the dead zone", {StickX(19660)}, {.axis = 0.5f}},
        {"controller a", {Pad(SDL_CONTROLLER_BUTTON_A)}, {.tap = true}},
        {"controller b", {Pad(SDL_CONTROLLER_BUTTON_B)}, {.back = true}},
        {"controller back", {Pad(SDL_CONTROLLER_BUTTON_BACK)}, {.back = true}},
    };
    // A new scene for each row keeps held keys, touches and the stick of one row out of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Scene scene{engine::AddStandardSystems};
        Input& input = scene.System<Input>();
        for (const SDL_Event& e : c.events) engine::HandleSdlEvent(e, input, 540, 960, 1080, 1920);
        EXPECT_EQ(input.tap(), c.expect.tap);
        EXPECT_EQ(input.pointerDown(), c.expect.pointerDown);
        EXPECT_EQ(input.pointerHeld(), c.expect.held);
        EXPECT_EQ(input.pointerReleased(), c.expect.released);
        EXPECT_EQ(input.backPressed(), c.expect.back);
        // The halfway stick value lands just short of 0.5, so the axis is compared with a
        // tolerance.
        EXPECT_NEAR(input.horizontalAxis(), c.expect.axis, 1e-3);
        EXPECT_EQ(input.touchCount(), c.expect.touches);
        EXPECT_EQ(input.pointerPosition(), c.expect.position);
    }
}

TEST(InputSdl, ControllerPlugEventsWithoutADeviceAreHarmless) {
    engine::Scene scene{engine::AddStandardSystems};
    Input& input = scene.System<Input>();
    // The stick is pushed first, so the zero at the end shows that the removal reset it and not
    // that it was zero all along.
    engine::HandleSdlEvent(StickX(32767), input, 540, 960, 1080, 1920);
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    added.cdevice.which = 5;
    engine::HandleSdlEvent(added, input, 540, 960, 1080, 1920);
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 5;
    engine::HandleSdlEvent(removed, input, 540, 960, 1080, 1920);
    // Pulling the controller out lets go of its stick.
    EXPECT_FLOAT_EQ(input.horizontalAxis(), 0);
}

TEST(InputSdl, AccelerometerReadingsBecomeTiltInG) {
    // Upright, right edge lowered by 30 degrees: SDL reports the push against gravity.
    const float reading[3] = {-0.5f * 9.81f, 0.866f * 9.81f, 0};
    // The sign flips and the unit changes from m/s² to g: -(-0.5 * 9.81) / 9.81 = 0.5. The
    // tolerance is tight enough to tell 9.81 from 9.80665, which would give about 0.50017.
    engine::Vec3 tilt = engine::SdlSensorTilt::ToTilt(reading);
    EXPECT_NEAR(tilt.x, 0.5f, 1e-5);
    EXPECT_NEAR(tilt.y, -0.866f, 1e-5);
    EXPECT_NEAR(tilt.z, 0, 1e-6);
}

}  // namespace
