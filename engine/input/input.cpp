/*
 * Collects pointer, touch, key, stick and sensor input into one frame's worth of state that the
 * game then reads. Feed calls write the state, either between frames or from the feeders that
 * BeginFrame runs. One-frame edges such as a press or a menu step build up until EndFrame clears
 * them, while held state, axes and live touches carry over. Horizontal sources are stored
 * separately and weighed only when read. Snapshot saves that weighed result, and Restore loads it
 * back through the keyboard axis.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/input/sdl_input.h"

namespace engine {
namespace {

float ClampAxis(float value) {
    // NaN fails both comparisons in std::clamp and would come out unchanged, so it is turned into
    // a centred axis first.
    if (std::isnan(value)) return 0;
    return std::clamp(value, -1.0f, 1.0f);
}

}  // namespace

Input::Input(Scene& /*scene*/) {}

Touch Input::touch(int index) const {
    if (index < 0 || index >= touchCount_) return Touch{-1, {}, Touch::kEnded};
    return touches_[static_cast<size_t>(index)];
}

float Input::horizontalAxis() const {
    if (tilt_) return *tilt_;
    // A tie goes to the keys: keys at -1 against a stick at +1 read as -1.
    return std::fabs(keyboardAxis_) >= std::fabs(stickAxis_) ? keyboardAxis_ : stickAxis_;
}

Vec3 Input::acceleration() const {
    if (tilt_) return {*tilt_, 0, 0};
    if (sensor_) return *sensor_;
    return {horizontalAxis(), 0, 0};
}

void Input::EndFrame() {
    tapped_ = false;
    pressed_ = false;
    released_ = false;
    back_ = false;
    submitted_ = false;
    navigation_ = 0;
    page_ = 0;
    // Survivors are packed towards the front in place; kept never passes i, so no unread touch is
    // overwritten. A touch's index can therefore change between frames, and fingerId is what
    // identifies it.
    int kept = 0;
    for (int i = 0; i < touchCount_; ++i) {
        Touch t = touches_[static_cast<size_t>(i)];
        if (t.phase == Touch::kEnded) continue;
        t.phase = Touch::kStationary;
        touches_[static_cast<size_t>(kept++)] = t;
    }
    touchCount_ = kept;
}

void Input::PointerPress(Vec2 position) {
    pointerPosition_ = position;
    tapped_ = true;
    pressed_ = true;
    held_ = true;
}

void Input::PointerMove(Vec2 position) {
    pointerPosition_ = position;
}

void Input::PointerRelease(Vec2 position) {
    pointerPosition_ = position;
    // A release without a press (the button went down outside the window) is no edge.
    if (!held_) return;
    held_ = false;
    released_ = true;
}

int Input::FindTouch(int finger) const {
    for (int i = 0; i < touchCount_; ++i)
        if (touches_[static_cast<size_t>(i)].fingerId == finger) return i;
    return -1;
}

void Input::TouchBegin(int finger, Vec2 position) {
    // A finger still in the list, even one that ended earlier this frame, restarts in its own slot
    // instead of taking a second one.
    int index = FindTouch(finger);
    if (index < 0) {
        if (touchCount_ == kMaxTouches) {
            LogWarning("input: more than " + std::to_string(kMaxTouches) +
                       " touches at once; the extra finger is ignored");
            return;
        }
        index = touchCount_++;
    }
    touches_[static_cast<size_t>(index)] = Touch{finger, position, Touch::kBegan};
    // The pointer stays with this finger until it lifts. Other fingers already down don't inherit
    // it; the next TouchBegin after that does.
    if (primaryFinger_ < 0) {
        primaryFinger_ = finger;
        PointerPress(position);
    }
}

void Input::TouchMove(int finger, Vec2 position) {
    int index = FindTouch(finger);
    if (index < 0) return;
    Touch& t = touches_[static_cast<size_t>(index)];
    t.position = position;
    // A touch that began this frame reports Began until the next frame, moved or not.
    if (t.phase != Touch::kBegan && t.phase != Touch::kEnded) t.phase = Touch::kMoved;
    if (finger == primaryFinger_) PointerMove(position);
}

void Input::TouchEnd(int finger, Vec2 position) {
    int index = FindTouch(finger);
    if (index < 0) return;
    Touch& t = touches_[static_cast<size_t>(index)];
    t.position = position;
    // The ended touch stays in the list so this frame can still read it; EndFrame drops it.
    t.phase = Touch::kEnded;
    if (finger == primaryFinger_) {
        primaryFinger_ = -1;
        PointerRelease(position);
    }
}

void Input::SetKeyboardAxis(float value) {
    keyboardAxis_ = ClampAxis(value);
    // With the target equal to the value, StepKeyAxis has nothing to ease and the axis stays as
    // set.
    keyAxisTarget_ = keyboardAxis_;
}

void Input::SetKeyAxisResponse(float riseSeconds, float fallSeconds) {
    auto seconds = [](float s) { return std::isfinite(s) && s > 0 ? s : 0.0f; };
    keyAxisRise_ = seconds(riseSeconds);
    keyAxisFall_ = seconds(fallSeconds);
    // A step of no time applies a pace that has just become 0 right away, without waiting for the
    // next frame.
    StepKeyAxis(0);
}

void Input::BeginFrame(float& frameTime) {
    // By index: a feeder may add another.
    for (size_t i = 0; i < feeders_.size(); ++i) feeders_[i]->Feed(*this);
    // Feeders have run by now, so a key they report already steers this frame's easing.
    if (std::isfinite(frameTime) && frameTime > 0) StepKeyAxis(frameTime);
}

void Input::AddFeeder(InputFeeder& feeder) {
    if (std::find(feeders_.begin(), feeders_.end(), &feeder) == feeders_.end())
        feeders_.push_back(&feeder);
}

void Input::RemoveFeeder(InputFeeder& feeder) {
    feeders_.erase(std::remove(feeders_.begin(), feeders_.end(), &feeder), feeders_.end());
}

void Input::StepKeyAxis(float frameTime) {
    auto approach = [](float from, float to, float seconds, float time) {
        if (seconds <= 0) return to;
        // The times are for a full 0 to 1 swing: 0.02 s at a pace of 0.1 s moves the axis by 0.2.
        const float step = time / seconds;
        return std::fabs(to - from) <= step ? to : from + std::copysign(step, to - from);
    };
    // Back towards 0 at the fall's pace (through 0 when the keys turn round), away from it
    // at the rise's; a pace of 0 is there at once.
    const bool turning = keyboardAxis_ * keyAxisTarget_ < 0;
    // With fall 0.1 s, rise 0.2 s and 0.02 s frames, an axis at 0.5 with target -1 goes to about
    // 0.3, 0.1 and 0, then rises to -0.1 on the fourth frame.
    if (turning || std::fabs(keyAxisTarget_) < std::fabs(keyboardAxis_)) {
        const float before = keyboardAxis_;
        keyboardAxis_ =
            approach(keyboardAxis_, turning ? 0.0f : keyAxisTarget_, keyAxisFall_, frameTime);
        // A fall that took this frame's time leaves the rise to the next.
        if (keyAxisFall_ > 0 && keyboardAxis_ != before) return;
    }
    if (std::fabs(keyAxisTarget_) > std::fabs(keyboardAxis_))
        keyboardAxis_ = approach(keyboardAxis_, keyAxisTarget_, keyAxisRise_, frameTime);
}

void Input::SetAxisKeyHeld(int key, float direction, bool held) {
    int index = -1;
    for (int i = 0; i < heldKeyCount_; ++i)
        if (heldKeys_[static_cast<size_t>(i)].key == key) index = i;
    // Key repeats are ignored, and so is a further key once all the slots are full.
    if (held && index < 0 && heldKeyCount_ < static_cast<int>(heldKeys_.size()))
        heldKeys_[static_cast<size_t>(heldKeyCount_++)] = HeldKey{key, direction};
    // The last entry fills the gap; order doesn't matter because only the sum is used.
    if (!held && index >= 0)
        heldKeys_[static_cast<size_t>(index)] = heldKeys_[static_cast<size_t>(--heldKeyCount_)];
    float sum = 0;
    for (int i = 0; i < heldKeyCount_; ++i) sum += heldKeys_[static_cast<size_t>(i)].direction;
    // Two left keys sum to -2 and clamp to -1, so releasing one still leaves -1; left and right
    // together cancel to 0.
    keyAxisTarget_ = ClampAxis(sum);
    StepKeyAxis(0);
}

void Input::ReleaseAxisKeys() {
    heldKeyCount_ = 0;
    keyboardAxis_ = 0;
    keyAxisTarget_ = 0;
}

void Input::SetStickAxis(float raw) {
    float value = ClampAxis(raw);
    float magnitude = std::fabs(value);
    if (magnitude <= kStickDeadZone) {
        stickAxis_ = 0;
        return;
    }
    // A raw 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5, and full deflection still reaches 1.
    stickAxis_ = std::copysign((magnitude - kStickDeadZone) / (1 - kStickDeadZone), value);
}

void Input::SetTilt(float x) {
    tilt_ = ClampAxis(x);
}

void Input::SetAcceleration(Vec3 value) {
    auto finite = [](float f) { return std::isfinite(f) ? f : 0.0f; };
    sensor_ = Vec3{finite(value.x), finite(value.y), finite(value.z)};
}

void Input::SetKeyMap(const KeyMap& map) {
    keyMap_ = map;
    keyMapSet_ = true;
    ReleaseAxisKeys();
}

void Input::OfferCapturedKey(int scancode, bool cancel) {
    // Only the first key after BeginKeyCapture counts; later ones leave the result alone.
    if (capture_ != Capture::kWaiting) return;
    capture_ = cancel ? Capture::kCancelled : Capture::kTaken;
    capturedKey_ = cancel ? KeyMap::kNoKey : scancode;
}

void Input::SetRumbleMotor(RumbleMotor* motor) {
    motor_ = motor;
}

void Input::Rumble(const RumblePulse& pulse) {
    RumbleMotor& motor = motor_ ? *motor_ : SdlRumbleMotor::Shared();
    lastRumble_.pulse = pulse;
    // The record is updated and counted even when the motor reports that nothing was felt.
    lastRumble_.felt = motor.Rumble(pulse);
    ++lastRumble_.count;
}

InputFrame Input::Snapshot() const {
    InputFrame f;
    f.tapped = tapped_;
    f.pressed = pressed_;
    f.held = held_;
    f.released = released_;
    f.back = back_;
    f.submitted = submitted_;
    f.navigation = navigation_;
    f.page = page_;
    f.pointerPosition = pointerPosition_;
    f.primaryFinger = primaryFinger_;
    f.touchCount = touchCount_;
    f.touches = touches_;
    f.axis = horizontalAxis();
    f.accelerationX = acceleration().x;
    return f;
}

void Input::Restore(const InputFrame& f) {
    tapped_ = f.tapped;
    pressed_ = f.pressed;
    held_ = f.held;
    released_ = f.released;
    back_ = f.back;
    submitted_ = f.submitted;
    navigation_ = f.navigation;
    page_ = f.page;
    pointerPosition_ = f.pointerPosition;
    primaryFinger_ = f.primaryFinger;
    // The count bounds every loop over touches_, so a recorded value outside the array's range
    // must not get through.
    touchCount_ = std::clamp(f.touchCount, 0, kMaxTouches);
    touches_ = f.touches;
    // A leftover tilt would win over the restored axis. The recorded axis already includes any
    // tilt, so it goes in as the keyboard value with the stick at 0, and horizontalAxis returns it
    // unchanged.
    tilt_.reset();
    keyboardAxis_ = ClampAxis(f.axis);
    keyAxisTarget_ = keyboardAxis_;
    stickAxis_ = 0;
    // A sensor that read apart from the axis is what a phone reports; otherwise the axis
    // stands in for it, as it does on a desktop.
    if (f.accelerationX == keyboardAxis_)
        sensor_.reset();
    else
        sensor_ = Vec3{f.accelerationX, 0, 0};
}

}  // namespace engine
