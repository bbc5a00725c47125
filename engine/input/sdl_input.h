#pragma once

#include <SDL.h>

#include "engine/input/input.h"
#include "engine/input/rumble.h"

namespace engine {

// Feeds one SDL event into the input state. Window coordinates (mouse) and normalised
// touch coordinates become screen pixels of the renderer's output, which differ from the
// window's size on high-density displays.
void HandleSdlEvent(const SDL_Event& event, Input& input, int windowW, int windowH, int screenW,
                    int screenH);

// Every open game controller that has motors. Without one (or without SDL's controller
// subsystem, as headless) a pulse does nothing and says nothing.
class SdlRumbleMotor : public RumbleMotor {
  public:
    static SdlRumbleMotor& Shared();
    bool Rumble(const RumblePulse& pulse) override;
};

// The device's accelerometer, where SDL finds one, read at the start of each frame it is
// added to the input for. Without one it leaves the input alone and the tilt follows the
// horizontal axis.
class SdlSensorTilt : public InputFeeder {
  public:
    static constexpr float kStandardGravity = 9.81f;

    SdlSensorTilt();
    SdlSensorTilt(const SdlSensorTilt&) = delete;
    SdlSensorTilt& operator=(const SdlSensorTilt&) = delete;
    ~SdlSensorTilt() override;

    bool available() const { return sensor_ != nullptr; }
    void Feed(Input& input) override;

    // SDL reports the push that holds the device up against gravity in m/s²; the game
    // wants the pull of gravity in g (x positive when the right edge is lowered).
    static Vec3 ToTilt(const float metresPerSecond2[3]);

  private:
    SDL_Sensor* sensor_ = nullptr;
    bool ownsSubsystem_ = false;
};

}  // namespace engine
