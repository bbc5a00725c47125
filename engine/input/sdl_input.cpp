#include "engine/input/sdl_input.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr float kStickRange = 32767.0f;

Vec2 WindowToScreen(int x, int y, int windowW, int windowH, int screenW, int screenH) {
    if (windowW <= 0 || windowH <= 0) return {static_cast<float>(x), static_cast<float>(y)};
    return {static_cast<float>(x) * static_cast<float>(screenW) / static_cast<float>(windowW),
            static_cast<float>(y) * static_cast<float>(screenH) / static_cast<float>(windowH)};
}

Vec2 TouchToScreen(const SDL_TouchFingerEvent& finger, int screenW, int screenH) {
    return {finger.x * static_cast<float>(screenW), finger.y * static_cast<float>(screenH)};
}

// SDL finger ids are 64-bit; platforms hand out small ones, and the game only needs them
// to tell fingers apart.
int FingerId(SDL_FingerID id) {
    return static_cast<int>(id & 0x7fffffff);
}

// A and D move too, as long as the player has not given them to an action.
float AlternateAxisDirection(SDL_Scancode code) {
    if (code == SDL_SCANCODE_A) return -1;
    if (code == SDL_SCANCODE_D) return 1;
    return 0;
}

float AxisDirection(std::optional<KeyAction> action, SDL_Scancode code) {
    if (action == KeyAction::kLeft) return -1;
    if (action == KeyAction::kRight) return 1;
    return action ? 0 : AlternateAxisDirection(code);
}

// Enter confirms menus and jumps whatever the map says, as a click does; Space confirms
// menus whatever it is bound to.
bool IsFixedTapKey(SDL_Scancode code) {
    return code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_RETURN2 ||
           code == SDL_SCANCODE_KP_ENTER;
}

// Up and Left (and Shift+Tab) step back through a menu's controls, Down, Right and Tab on.
int NavigationStep(const SDL_Keysym& key) {
    switch (key.scancode) {
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_LEFT:
            return -1;
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_RIGHT:
            return 1;
        case SDL_SCANCODE_TAB:
            return (key.mod & KMOD_SHIFT) ? -1 : 1;
        default:
            return 0;
    }
}

int PadStep(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return -1;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return 1;
        default:
            return 0;
    }
}

int PageStep(const SDL_Keysym& key) {
    switch (key.scancode) {
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_PAGEUP:
            return -1;
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_PAGEDOWN:
            return 1;
        default:
            return 0;
    }
}

int PadPageStep(Uint8 button) {
    if (button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER) return -1;
    if (button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) return 1;
    return 0;
}

bool IsDeviceBackKey(const SDL_Keysym& key) {
    return key.scancode == SDL_SCANCODE_AC_BACK || key.sym == SDLK_AC_BACK;
}

bool IsEscape(const SDL_Keysym& key) {
    return key.scancode == SDL_SCANCODE_ESCAPE || key.sym == SDLK_ESCAPE;
}

void CaptureKey(const SDL_KeyboardEvent& key, Input& input) {
    if (key.type != SDL_KEYDOWN || key.repeat) return;
    if (IsEscape(key.keysym))
        input.OfferCapturedKey(KeyMap::kNoKey, /*cancel=*/true);
    else if (KeyMap::Bindable(key.keysym.scancode))
        input.OfferCapturedKey(key.keysym.scancode, /*cancel=*/false);
    // Enter and the other fixed keys are not taken; the capture waits on.
}

void HandleKey(const SDL_KeyboardEvent& key, Input& input) {
    bool down = key.type == SDL_KEYDOWN;
    // A press while waiting for a key is the answer and nothing else. Releases still go
    // through, so a movement key held before the capture is let go.
    if (down && input.capture() == Input::Capture::kWaiting) {
        CaptureKey(key, input);
        return;
    }
    const SDL_Scancode code = key.keysym.scancode;
    const std::optional<KeyAction> action = input.keyMap().ActionOf(code);
    if (float direction = AxisDirection(action, code); direction != 0)
        input.SetAxisKeyHeld(code, direction, down);
    // Auto-repeat of a held key is not a new press.
    if (!down || key.repeat) return;
    if (action == KeyAction::kJump || IsFixedTapKey(code))
        input.KeyTap();
    else if (code == SDL_SCANCODE_SPACE)
        input.Submit();
    // Escape goes back whatever the map says, like the pad's Back.
    if (action == KeyAction::kBack || IsDeviceBackKey(key.keysym) || IsEscape(key.keysym))
        input.Back();
    if (int step = NavigationStep(key.keysym)) input.Navigate(step);
    if (int step = PageStep(key.keysym)) input.Page(step);
}

void HandleControllerAdded(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    if (!SDL_GameControllerOpen(deviceIndex))
        LogWarning(std::string("input: cannot open game controller: ") + SDL_GetError());
}

void HandleControllerRemoved(SDL_JoystickID instance, Input& input) {
    if (SDL_GameController* controller = SDL_GameControllerFromInstanceID(instance))
        SDL_GameControllerClose(controller);
    input.SetStickAxis(0);
}

}  // namespace

void HandleSdlEvent(const SDL_Event& event, Input& input, int windowW, int windowH, int screenW,
                    int screenH) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events too; their mouse copies would press twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return;
            Vec2 at =
                WindowToScreen(event.button.x, event.button.y, windowW, windowH, screenW, screenH);
            if (event.type == SDL_MOUSEBUTTONDOWN)
                input.PointerPress(at);
            else
                input.PointerRelease(at);
            return;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            input.PointerMove(
                WindowToScreen(event.motion.x, event.motion.y, windowW, windowH, screenW, screenH));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            Vec2 at = TouchToScreen(event.tfinger, screenW, screenH);
            int finger = FingerId(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN)
                input.TouchBegin(finger, at);
            else if (event.type == SDL_FINGERMOTION)
                input.TouchMove(finger, at);
            else
                input.TouchEnd(finger, at);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key, input);
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.ReleaseAxisKeys();
            return;
        case SDL_CONTROLLERDEVICEADDED:
            HandleControllerAdded(event.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            HandleControllerRemoved(event.cdevice.which, input);
            return;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                input.SetStickAxis(static_cast<float>(event.caxis.value) / kStickRange);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A) input.KeyTap();
            if (int step = PadStep(event.cbutton.button)) input.Navigate(step);
            if (int step = PadPageStep(event.cbutton.button)) input.Page(step);
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_B ||
                event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)
                input.Back();
            return;
        default:
            return;
    }
}

SdlSensorTilt::SdlSensorTilt() {
    if (SDL_WasInit(SDL_INIT_SENSOR) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
        ownsSubsystem_ = true;
    }
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        sensor_ = SDL_SensorOpen(i);
        if (sensor_) return;
        LogWarning(std::string("input: cannot open the accelerometer: ") + SDL_GetError());
    }
}

SdlSensorTilt::~SdlSensorTilt() {
    if (sensor_) SDL_SensorClose(sensor_);
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

Vec3 SdlSensorTilt::ToTilt(const float metresPerSecond2[3]) {
    return {-metresPerSecond2[0] / kStandardGravity, -metresPerSecond2[1] / kStandardGravity,
            -metresPerSecond2[2] / kStandardGravity};
}

void SdlSensorTilt::Feed(Input& input) {
    if (!sensor_) return;
    float data[3] = {0, 0, 0};
    if (SDL_SensorGetData(sensor_, data, 3) != 0) return;
    input.SetAcceleration(ToTilt(data));
}

SdlRumbleMotor& SdlRumbleMotor::Shared() {
    static SdlRumbleMotor motor;
    return motor;
}

bool SdlRumbleMotor::Rumble(const RumblePulse& pulse) {
    // Headless, or a window without the controller subsystem: there is nothing to shake.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return false;
    auto strength = [](float share) {
        return static_cast<Uint16>(std::clamp(share, 0.0f, 1.0f) * 65535.0f);
    };
    const Uint32 ms = static_cast<Uint32>(std::max(0, pulse.milliseconds));
    bool felt = false;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* controller =
            SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        // A pad without motors is common; it is no fault and goes unsaid.
        if (!controller || !SDL_GameControllerHasRumble(controller)) continue;
        if (SDL_GameControllerRumble(controller, strength(pulse.low), strength(pulse.high), ms) ==
            0)
            felt = true;
    }
    return felt;
}

}  // namespace engine
