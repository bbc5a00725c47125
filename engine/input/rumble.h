#pragma once

#include <string_view>

namespace engine {

// One shake of a controller's motors: what it marks, both motors' strength 0..1 and how
// long it lasts.
struct RumblePulse {
    std::string_view moment;
    float low = 0;   // the heavy motor
    float high = 0;  // the light one
    int milliseconds = 0;
};

// Whatever turns a pulse into a shake. True when some motor took it.
class RumbleMotor {
  public:
    virtual ~RumbleMotor() = default;
    virtual bool Rumble(const RumblePulse& pulse) = 0;
};

// The last pulse asked for, and whether a motor felt it: what the dump shows.
struct RumbleRecord {
    RumblePulse pulse;
    bool felt = false;
    int count = 0;  // pulses asked for since the app started
};

}  // namespace engine
