#pragma once

namespace game::tuning {

// The shops are places above the start screen: the camera climbs to them and comes back.
inline constexpr float kShopCameraY = 50;
inline constexpr float kShopArrivedY = 48;  // the climb ends once the camera is past this
inline constexpr float kStartCameraY = 3.8f;
inline constexpr float kStartArrivedY = 4;  // and the way down once it is below this

}  // namespace game::tuning
