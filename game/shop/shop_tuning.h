#pragma once

namespace game::tuning {

// The shops are places above the start screen: the camera climbs to them and comes back.
inline constexpr float kShopCameraY = 50;
inline constexpr float kShopArrivedY = 48;  // the climb ends once the camera is past this
inline constexpr float kStartCameraY = 3.8f;
inline constexpr float kStartArrivedY = 4;  // and the way down once it is below this

// Cape prices in stars, in cape order (nimbus is free and owned from the start). Measured:
// the autoplayer's first run on seeds 1 to 40 (`--bot --runs 1 --seed N`, a fresh save
// each) earned a median of 7 stars (mean 6.8, from 0 to 14). So journey, at 35, is five
// runs of a steady player away, and the five capes together, 700, about a hundred runs;
// bought in order they come after about 5, 15, 35, 64 and 100 runs.
inline constexpr int kPriceLight = 0;
inline constexpr int kPriceJourney = 35;
inline constexpr int kPriceAbsorb = 70;
inline constexpr int kPriceTime = 140;
inline constexpr int kPriceLegend = 200;
inline constexpr int kPriceHollow = 255;

}  // namespace game::tuning
