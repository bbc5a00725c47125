#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/clock.h"

namespace game {

// The day's climb: everyone who plays it on the same local date climbs the same column.
// Only the date counts, never the hour, and two dates never share a seed.
uint64_t DailySeed(const engine::LocalDateTime& at);
// "2026-03-05": the day the seed belongs to, as the dump shows it.
std::string DailyDate(const engine::LocalDateTime& at);

}  // namespace game
