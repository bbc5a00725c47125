#include "engine/render/light_map.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color AmbientColor(float worldIntensity, Color worldColor) {
    // Lerp clamps: a negative world light is as dark as 0, and above 1 adds nothing.
    float t = std::isfinite(worldIntensity) ? worldIntensity : 0;
    return {Lerp(kNightFloor.r, Clamp01(worldColor.r), t),
            Lerp(kNightFloor.g, Clamp01(worldColor.g), t),
            Lerp(kNightFloor.b, Clamp01(worldColor.b), t), 1};
}

LightPool PoolFor(Vec2 center, float range, float intensity, float pixelsPerUnit, Color color) {
    LightPool pool;
    pool.center = center;
    pool.color = color;
    if (!(intensity > 0) || !(range > 0) || !(pixelsPerUnit > 0) || !std::isfinite(intensity))
        return pool;
    pool.radius = range * std::sqrt(intensity) * pixelsPerUnit;
    pool.brightness = std::min(intensity, kFullPoolIntensity) / kFullPoolIntensity;
    return pool;
}

float PoolFalloff(float distanceOverRadius) {
    float t = std::max(distanceOverRadius, 0.0f);
    if (!(t < 1)) return 0;
    float k = 1 - t * t;
    return k * k;
}

Color LightMapColorAt(Vec2 point, Color ambient, std::span<const LightPool> pools) {
    Color c{ambient.r, ambient.g, ambient.b, 1};
    for (const LightPool& pool : pools) {
        if (!(pool.radius > 0) || !(pool.brightness > 0)) continue;
        float add = pool.brightness * PoolFalloff((point - pool.center).Length() / pool.radius);
        c.r += add * Clamp01(pool.color.r);
        c.g += add * Clamp01(pool.color.g);
        c.b += add * Clamp01(pool.color.b);
    }
    return {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), 1};
}

float Brightness(Color color) {
    return (color.r + color.g + color.b) / 3;
}

float LightMapValueAt(Vec2 point, float worldIntensity, std::span<const LightPool> pools) {
    return Brightness(LightMapColorAt(point, AmbientColor(worldIntensity), pools));
}

}  // namespace engine
