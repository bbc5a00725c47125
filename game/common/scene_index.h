#pragma once

namespace game {

// Build indices of the scenes the app can load.
inline constexpr int kGameSceneIndex = 0;
inline constexpr int kDemoSceneIndex = 1;

}  // namespace game
