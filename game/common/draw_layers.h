/*
 * Fixes which kinds of drawing cover which: a higher number lies in front, and the gaps leave room
 * for layers in between.
 */
#pragma once

namespace game::layer {

// Sorting orders, back to front.
inline constexpr int kSky = -100;
inline constexpr int kStarField = -90;
inline constexpr int kPlanet = -80;
inline constexpr int kMountain = -50;
inline constexpr int kTree = -40;
inline constexpr int kPlatform = 0;
inline constexpr int kStar = 5;
inline constexpr int kPlayer = 10;
inline constexpr int kEffect = 15;
inline constexpr int kShadow = 30;

}  // namespace game::layer
