#pragma once

#include <climits>

namespace game {

// Star counts only ever grow by additions the player earns; a balance that would pass the
// largest int stays there instead of wrapping to a negative balance.
constexpr int SaturatingAdd(int a, int b) {
    if (b > 0 && a > INT_MAX - b) return INT_MAX;
    if (b < 0 && a < INT_MIN - b) return INT_MIN;
    return a + b;
}

}  // namespace game
