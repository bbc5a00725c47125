#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/scene_system.h"

namespace engine {

class Scene;

// A local date and time of the calendar, to the minute.
struct LocalDateTime {
    int year = 2026, month = 1, day = 1, hour = 12, minute = 0;
};

// "YYYY-MM-DD HH:MM" (or with a 'T' between); nullopt when it is no real date and time.
std::optional<LocalDateTime> ParseLocalDateTime(std::string_view text);
std::string FormatLocalDateTime(const LocalDateTime& at);

// The one place the game reads the local calendar. In a window it is the system's clock;
// once set (the headless driver always sets it) it starts at the set time and runs on with
// the scene's unscaled time, so a script sees the same hours on every run.
class Clock : public SceneSystem {
  public:
    explicit Clock(Scene& scene) : scene_(scene) {}

    void Set(const LocalDateTime& at);
    bool isSet() const { return base_.has_value(); }

    LocalDateTime Now() const;
    int DayOfMonth() const { return Now().day; }
    int Hour() const { return Now().hour; }

  private:
    Scene& scene_;
    std::optional<int64_t> base_;  // minutes since 1970-01-01 00:00 of the local calendar
    double setAt_ = 0;             // the scene's unscaled time when it was set
};

}  // namespace engine
