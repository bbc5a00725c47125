#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene_system.h"
#include "engine/input/input_feeder.h"
#include "engine/input/key_map.h"
#include "engine/input/rumble.h"

namespace engine {

class Scene;

struct Touch {
    enum Phase { kBegan, kMoved, kStationary, kEnded };
    int fingerId = 0;
    Vec2 position;  // screen pixels, origin top-left
    Phase phase = kBegan;
};

inline constexpr int kMaxInputTouches = 10;

// Everything the game and the user interface read from the input in one frame, as the
// recorder keeps it and a replay puts it back. The axes are kept as read, after the
// keys, the stick, a scripted tilt and the accelerometer have been weighed.
struct InputFrame {
    bool tapped = false;
    bool pressed = false;
    bool held = false;
    bool released = false;
    bool back = false;
    bool submitted = false;
    int navigation = 0;
    int page = 0;
    Vec2 pointerPosition;
    int primaryFinger = -1;
    int touchCount = 0;
    std::array<Touch, kMaxInputTouches> touches{};
    float axis = 0;
    float accelerationX = 0;
};

// The player's input for the current frame. The desktop app feeds it from SDL events, the
// headless driver from its script, between frames; what is sampled rather than told (an
// accelerometer, the autoplayer, the keys' axis) is taken inside the frame, at BeginFrame.
// The game only reads it. Edges ("went down this frame") last until the end of the frame
// that sees them (EndFrame).
class Input : public SceneSystem {
  public:
    static constexpr int kMaxTouches = kMaxInputTouches;
    static constexpr float kStickDeadZone = 0.2f;

    explicit Input(Scene& scene);

    // --- reading -----------------------------------------------------------------
    // The primary pointer went down this frame: a mouse press, a first touch, or a key or
    // controller button that stands in for one (no position).
    bool tap() const { return tapped_; }
    // A real pointer (mouse or touch) went down this frame; pointerPosition() is where.
    bool pointerDown() const { return pressed_; }
    bool pointerHeld() const { return held_; }
    bool pointerReleased() const { return released_; }
    Vec2 pointerPosition() const { return pointerPosition_; }

    int touchCount() const { return touchCount_; }
    // A copy; an index out of range gives an ended touch with finger id -1.
    Touch touch(int index) const;

    bool backPressed() const { return back_; }
    // Menu navigation from keys and the controller's pad this frame: -1 back, +1 on, 0 none.
    int navigation() const { return navigation_; }
    // Paging through a row of items (the left and right arrows, Page Up and Page Down, the
    // controller's shoulder buttons) this frame: -1 back, +1 on, 0 none.
    int page() const { return page_; }
    // A key or button that confirms (Enter, Space, controller A) went down this frame. It
    // is also a tap; the user interface takes it (ConsumeTap) when it presses a control.
    bool submitted() const { return submitted_; }
    // -1..1. A scripted tilt wins; otherwise the stronger of the keys and the stick.
    float horizontalAxis() const;
    // Device tilt in g, x sideways (positive when the right edge goes down). Without an
    // accelerometer x follows the horizontal axis so the device controls can be played on
    // a desktop.
    Vec3 acceleration() const;

    // --- feeding -----------------------------------------------------------------
    // First in the frame, before the clock moves: each feeder puts its input in, then the
    // keys' axis eases toward the held keys by this frame's time.
    void BeginFrame(float& frameTime) override;
    // The frame that saw the edges is over: they end, touches that ended go.
    void EndFrame() override;
    // Fed at every BeginFrame from now on, after the feeders added before it; adding one
    // twice feeds it once. It must be removed before it goes.
    void AddFeeder(InputFeeder& feeder);
    void RemoveFeeder(InputFeeder& feeder);
    void PointerPress(Vec2 position);
    void PointerMove(Vec2 position);
    void PointerRelease(Vec2 position);
    // The first finger down also drives the primary pointer, as a mouse would.
    void TouchBegin(int finger, Vec2 position);
    void TouchMove(int finger, Vec2 position);
    void TouchEnd(int finger, Vec2 position);
    void KeyTap() {
        tapped_ = true;
        submitted_ = true;
    }
    // A confirm key that is not the jump key: it presses the focused control, no jump.
    void Submit() { submitted_ = true; }
    void Navigate(int step) { navigation_ += step; }
    void Page(int step) { page_ += step; }
    // The tap went to a control, not to the game.
    void ConsumeTap() {
        tapped_ = false;
        submitted_ = false;
    }
    void Back() { back_ = true; }

    void SetKeyboardAxis(float value);
    // How the keys' axis follows the keys: this long from still to full and from full back
    // to still (0: at once). Advanced once a frame, at BeginFrame, before the frame reads it.
    void SetKeyAxisResponse(float riseSeconds, float fallSeconds);
    // Held direction keys, one by one, so that letting go of A while Left is still down
    // keeps the axis at -1. `key` is whatever id the feeder uses; direction is -1 or +1.
    void SetAxisKeyHeld(int key, float direction, bool held);
    // Keys let go while the window was not listening never report their release.
    void ReleaseAxisKeys();
    // Raw stick position -1..1; the dead zone is taken out here and the rest rescaled so
    // the axis starts from 0 at its edge.
    void SetStickAxis(float raw);
    // A scripted tilt (clamped to -1..1) overrides the keys, the stick and the
    // accelerometer.
    void SetTilt(float x);
    void ClearTilt() { tilt_.reset(); }
    // An accelerometer reading in g; from the first one on, acceleration() reports it.
    void SetAcceleration(Vec3 value);

    // --- the player's keys -------------------------------------------------------
    const KeyMap& keyMap() const { return keyMap_; }
    // Held movement keys are let go: their release may come under another meaning.
    void SetKeyMap(const KeyMap& map);
    // False until the game has handed over the player's map (once per app run).
    bool keyMapSet() const { return keyMapSet_; }

    // "Press a key": while waiting, the next key press is taken whole (no jump, no menu
    // step) and reported here until the game ends the capture.
    enum class Capture { kIdle, kWaiting, kTaken, kCancelled };
    void BeginKeyCapture() { capture_ = Capture::kWaiting; }
    // Called by the feeder with the key pressed; Escape cancels.
    void OfferCapturedKey(int scancode, bool cancel);
    void EndKeyCapture() { capture_ = Capture::kIdle; }
    Capture capture() const { return capture_; }
    int capturedKey() const { return capturedKey_; }

    // --- rumble --------------------------------------------------------------------
    // Null puts back the SDL motor (which does nothing without a controller that rumbles).
    void SetRumbleMotor(RumbleMotor* motor);
    void Rumble(const RumblePulse& pulse);
    const RumbleRecord& lastRumble() const { return lastRumble_; }

    // --- recording and replaying ---------------------------------------------------
    // This frame's input as the game reads it (after the key map), for a recording.
    InputFrame Snapshot() const;
    // Replaces this frame's input by a recorded one. The keys held stay known, so the axis
    // comes back once they move again.
    void Restore(const InputFrame& frame);

  private:
    int FindTouch(int finger) const;
    // Moves the keys' axis one frame of this length towards the keys (0: only what follows
    // them at once).
    void StepKeyAxis(float frameTime);

    bool tapped_ = false;
    bool pressed_ = false;
    bool held_ = false;
    bool released_ = false;
    bool back_ = false;
    bool submitted_ = false;
    int navigation_ = 0;
    int page_ = 0;
    Vec2 pointerPosition_;
    int primaryFinger_ = -1;

    std::array<Touch, kMaxTouches> touches_{};
    int touchCount_ = 0;

    struct HeldKey {
        int key = 0;
        float direction = 0;
    };
    std::array<HeldKey, 8> heldKeys_{};
    int heldKeyCount_ = 0;
    float keyboardAxis_ = 0;
    float keyAxisTarget_ = 0;
    float keyAxisRise_ = 0;
    float keyAxisFall_ = 0;
    float stickAxis_ = 0;
    std::optional<float> tilt_;
    std::optional<Vec3> sensor_;

    KeyMap keyMap_ = KeyMap::Defaults();
    bool keyMapSet_ = false;
    Capture capture_ = Capture::kIdle;
    int capturedKey_ = KeyMap::kNoKey;
    RumbleMotor* motor_ = nullptr;
    RumbleRecord lastRumble_;
    std::vector<InputFeeder*> feeders_;
};

}  // namespace engine
