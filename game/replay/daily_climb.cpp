#include "game/replay/daily_climb.h"

#include <cstdio>

namespace game {

uint64_t DailySeed(const engine::LocalDateTime& at) {
    // SplitMix64's finaliser is a bijection, so distinct days give distinct seeds, and the
    // seeds of neighbouring days share no pattern a player would notice in their columns.
    uint64_t z = static_cast<uint64_t>(at.year) * 10000u + static_cast<uint64_t>(at.month) * 100u +
                 static_cast<uint64_t>(at.day) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::string DailyDate(const engine::LocalDateTime& at) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", at.year % 10000, at.month % 100,
                  at.day % 100);
    return text;
}

}  // namespace game
