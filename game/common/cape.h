#pragma once

#include <array>
#include <cstddef>

namespace game {

// The capes, always in this order; tables indexed by cape use these numbers. Everything else
// a cape is (its names, price, world and texts) is its row in kCapes (game/capes/cape_table.h).
enum class Cape { nimbus = 0, journey, kirby, link, kennen, hollow };
inline constexpr int kCapeCount = 6;

constexpr std::size_t CapeSlot(Cape cape) {
    return static_cast<std::size_t>(cape);
}

// One value for each cape, in cape order, reached by cape or by its number.
template <class T>
struct PerCape : std::array<T, kCapeCount> {
    using std::array<T, kCapeCount>::operator[];
    constexpr T& operator[](Cape cape) { return (*this)[CapeSlot(cape)]; }
    constexpr const T& operator[](Cape cape) const { return (*this)[CapeSlot(cape)]; }
};

// The first cape in cape order whose flag is set (0 to 5), or -1 when none is.
constexpr int FirstSet(const PerCape<bool>& flags) {
    for (int cape = 0; cape < kCapeCount; ++cape)
        if (flags[static_cast<std::size_t>(cape)]) return cape;
    return -1;
}

// A new player's flags: nimbus, owned and worn from the start, and no other.
constexpr PerCape<bool> OnlyNimbus() {
    PerCape<bool> flags{};
    flags[Cape::nimbus] = true;
    return flags;
}

}  // namespace game
