#pragma once

namespace game {

// The six capes, always in this order; tables indexed by cape use these numbers.
enum class Cape { nimbus = 0, journey, kirby, link, kennen, hollow };
inline constexpr int kCapeCount = 6;

}  // namespace game
