/*
 * Tells the local date and time to the minute, from the system clock or, after Set, from a chosen
 * moment that moves on with the scene's unscaledTime. Set keeps that moment in base_ as minutes
 * since 1970-01-01 and the scene time in setAt_; Now adds the minutes passed since and turns the
 * sum back into a date.
 */
#include "engine/platform/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/scene.h"

namespace engine {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

int64_t MinutesOf(const LocalDateTime& at) {
    const sys_days date{std::chrono::year{at.year} / at.month / at.day};
    return static_cast<int64_t>(date.time_since_epoch().count()) * 24 * 60 + at.hour * 60 +
           at.minute;
}

LocalDateTime FromMinutes(int64_t minutes) {
    // Rounds down where plain division would round towards zero: minute -1 gives day -1 and inDay
    // 1439, which is 1969-12-31 23:59.
    int64_t dayNumber = minutes >= 0 ? minutes / 1440 : (minutes - 1439) / 1440;
    int64_t inDay = minutes - dayNumber * 1440;
    const year_month_day date{sys_days{days{dayNumber}}};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(inDay / 60),
            static_cast<int>(inDay % 60)};
}

}  // namespace

std::optional<LocalDateTime> ParseLocalDateTime(std::string_view text) {
    std::string copy(text);
    LocalDateTime at;
    char sep = 0;
    int used = 0;
    // %n does not add to the count of 6; the length it stores is what rejects trailing text.
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2d%c%2d:%2d%n", &at.year, &at.month, &at.day, &sep,
                    &at.hour, &at.minute, &used) != 6 ||
        static_cast<size_t>(used) != copy.size() || (sep != ' ' && sep != 'T'))
        return std::nullopt;
    const year_month_day date{std::chrono::year{at.year} / at.month / at.day};
    // %2d also reads a sign, so "-1" can get this far; date.ok() turns away days such as 30
    // February.
    if (!date.ok() || at.year < 1970 || at.hour < 0 || at.hour > 23 || at.minute < 0 ||
        at.minute > 59)
        return std::nullopt;
    return at;
}

std::string FormatLocalDateTime(const LocalDateTime& at) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", at.year, at.month, at.day, at.hour,
                  at.minute);
    return text;
}

void Clock::Set(const LocalDateTime& at) {
    base_ = MinutesOf(at);
    setAt_ = scene_.time().unscaledTime;
}

LocalDateTime Clock::Now() const {
    if (base_) {
        // Whole minutes only: 90 seconds after a Set to 23:59 this is 1, giving 00:00 of the next
        // day.
        const auto elapsed = static_cast<int64_t>((scene_.time().unscaledTime - setAt_) / 60.0);
        return FromMinutes(*base_ + elapsed);
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

}  // namespace engine
