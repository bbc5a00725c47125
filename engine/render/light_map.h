#pragma once

#include <span>

#include "engine/core/math.h"

namespace engine {

// The light map is what the scene is multiplied by: the world light's ambient level, plus
// a soft pool per point light. These functions are the one description of it; the render
// system draws it with them and tests read it through them.

// Brightness of a world light of 0 (or less): a dark blue-black.
inline constexpr Color kNightFloor{0.08f, 0.10f, 0.18f, 1};
// A point light's pool reaches full brightness at this intensity.
inline constexpr float kFullPoolIntensity = 2.5f;

// One point light's pool, in screen pixels.
struct LightPool {
    Vec2 center;
    float radius = 0;
    float brightness = 0;  // what the pool adds at its centre, 0..1
    Color color{1, 1, 1, 1};
};

// The ambient colour for a world light: its intensity clamped to 0..1 moves from the night
// floor to the light's colour (white: the scene as drawn).
Color AmbientColor(float worldIntensity, Color worldColor = {1, 1, 1, 1});

// The pool of a point light of `range` world units: radius range x sqrt(intensity),
// brightness min(intensity, kFullPoolIntensity) / kFullPoolIntensity. Intensity 0 (or less)
// gives an empty pool.
LightPool PoolFor(Vec2 center, float range, float intensity, float pixelsPerUnit,
                  Color color = {1, 1, 1, 1});

// Share of a pool's brightness at distance / radius: 1 at the centre, 0 from the rim out,
// smooth in between. The pre-rasterised pool texture is drawn from this curve.
float PoolFalloff(float distanceOverRadius);

// The light-map colour at a screen point, each channel clamped to 0..1.
Color LightMapColorAt(Vec2 point, Color ambient, std::span<const LightPool> pools);

// Mean of the three channels, 0..1.
float Brightness(Color color);

// The light-map brightness at a screen point for a white world light and the pools.
float LightMapValueAt(Vec2 point, float worldIntensity, std::span<const LightPool> pools);

}  // namespace engine
