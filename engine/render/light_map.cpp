/*
 * Computes the light on the screen as an ambient colour plus one soft pool per point light.
 * AmbientColor and PoolFor turn light settings into those inputs; LightMapColorAt evaluates them
 * at a single point, while LightMapImage adds them up over a coarse grid of packed pixels.
 * NearLightFor instead lights a whole rectangle, from each pool's separate near brightness. An
 * image needs Resize before Draw, because Resize sets the grid and scale that Draw fills.
 */
#include "engine/render/light_map.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color AmbientColor(float worldIntensity, Color worldColor) {
    // Lerp clamps: a negative world light is as dark as 0, and above 1 adds nothing.
    float t = std::isfinite(worldIntensity) ? worldIntensity : 0;
    // At intensity 0.5 a white light gives red 0.54, halfway from 0.08 to 1.
    return {Lerp(kNightFloor.r, Clamp01(worldColor.r), t),
            Lerp(kNightFloor.g, Clamp01(worldColor.g), t),
            Lerp(kNightFloor.b, Clamp01(worldColor.b), t), 1};
}

LightPool PoolFor(Vec2 center, float range, float intensity, float pixelsPerUnit, Color color) {
    LightPool pool;
    pool.center = center;
    pool.color = color;
    // The negated tests also turn away NaN. The pool returned here keeps radius and brightness 0,
    // which the loops over pools skip.
    if (!(intensity > 0) || !(range > 0) || !(pixelsPerUnit > 0) || !std::isfinite(intensity))
        return pool;
    // With the square root the lit area, not the radius, grows in step with intensity: range 2 at
    // intensity 4 and 50 pixels per unit reaches 200 pixels.
    pool.radius = range * std::sqrt(intensity) * pixelsPerUnit;
    pool.brightness = std::min(intensity, kFullPoolIntensity) / kFullPoolIntensity;
    // The near brightness is still 0 here, so the pool gives no near light until a caller sets it.
    return pool;
}

float PoolFalloff(float distanceOverRadius) {
    float t = std::max(distanceOverRadius, 0.0f);
    if (!(t < 1)) return 0;
    // Halfway out k is 0.75 and the result 0.5625. The curve is flat at both the centre and the
    // rim, so the pool shows no edge.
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
    // Clamping waits until every pool is added, so overlapping pools brighten each other up to 1.
    return {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), 1};
}

float NearFalloff(float distanceOverRadius, float plateau) {
    float t = std::max(distanceOverRadius, 0.0f);
    if (!(t < 1)) return 0;
    // Stopping short of 1 keeps the division below away from zero.
    plateau = std::clamp(plateau, 0.0f, 0.99f);
    if (t <= plateau) return 1;
    // Rescales the stretch from plateau to rim to 0..1: with a plateau of 0.6, a distance of 0.8
    // gives u = 0.5 and half the light.
    float u = (t - plateau) / (1 - plateau);
    return 1 - u * u * (3 - 2 * u);
}

Color NearLightFor(const PixelRect& rect, Color ambient, std::span<const LightPool> pools,
                   float plateau) {
    Color c{ambient.r, ambient.g, ambient.b, 1};
    for (const LightPool& pool : pools) {
        if (!(pool.radius > 0) || !(pool.nearBrightness > 0)) continue;
        // A centre inside the rect clamps to itself, so the distance is 0 and the light whole.
        // Width and height must not be negative, as std::clamp needs ordered bounds.
        Vec2 nearest{std::clamp(pool.center.x, rect.x, rect.x + rect.w),
                     std::clamp(pool.center.y, rect.y, rect.y + rect.h)};
        float add = pool.nearBrightness *
                    NearFalloff((nearest - pool.center).Length() / pool.radius, plateau);
        c.r += add * Clamp01(pool.color.r);
        c.g += add * Clamp01(pool.color.g);
        c.b += add * Clamp01(pool.color.b);
    }
    return {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), 1};
}

void ScalePools(std::span<const LightPool> pools, float share, std::vector<LightPool>& out) {
    // The output is emptied before the input is read, so `out` must not be the vector that `pools`
    // views.
    out.clear();
    for (LightPool pool : pools) {
        pool.brightness *= Clamp01(share);
        out.push_back(pool);
    }
}

float Brightness(Color color) {
    return (color.r + color.g + color.b) / 3;
}

float LightMapValueAt(Vec2 point, float worldIntensity, std::span<const LightPool> pools) {
    return Brightness(LightMapColorAt(point, AmbientColor(worldIntensity), pools));
}

namespace {

// A light map of about 480 map pixels along the screen's longer side.
constexpr int kLightMapLongSide = 480;

uint32_t Byte(float value) {
    // The clamp keeps the result within 8 bits, so in Pack no channel spills into its neighbour.
    return static_cast<uint32_t>(std::lround(Clamp01(value) * 255.0f));
}

uint32_t Pack(Color c) {
    return 0xff000000u | Byte(c.r) << 16 | Byte(c.g) << 8 | Byte(c.b);
}

}  // namespace

int LightMapDownscale(int screenWidth, int screenHeight) {
    int longSide = std::max(screenWidth, screenHeight);
    // Rounds up, so the longer side never exceeds 480 map pixels: 1920 gives 4, and 1921 gives 5.
    return std::max(2, (longSide + kLightMapLongSide - 1) / kLightMapLongSide);
}

void LightMapImage::Resize(int screenWidth, int screenHeight) {
    screenWidth = std::max(screenWidth, 1);
    screenHeight = std::max(screenHeight, 1);
    downscale_ = LightMapDownscale(screenWidth, screenHeight);
    width_ = (screenWidth + downscale_ - 1) / downscale_;
    height_ = (screenHeight + downscale_ - 1) / downscale_;
    // Pixels that were there before keep their old values until Draw fills the map.
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
}

Color LightMapImage::At(int x, int y) const {
    // Coordinates are not checked: x and y must lie inside the map.
    uint32_t p = Row(y)[x];
    return {static_cast<float>(p >> 16 & 255) / 255, static_cast<float>(p >> 8 & 255) / 255,
            static_cast<float>(p & 255) / 255, 1};
}

void LightMapImage::Draw(Color ambient, std::span<const LightPool> pools) {
    std::fill(pixels_.begin(), pixels_.end(), Pack(ambient));
    for (const LightPool& pool : pools) AddPool(pool);
}

void LightMapImage::AddPool(const LightPool& pool) {
    if (!(pool.radius > 0) || !(pool.brightness > 0) || width_ == 0) return;
    if (!std::isfinite(pool.center.x) || !std::isfinite(pool.center.y)) return;
    // In map pixels, whose centres sit at whole numbers.
    const float k = static_cast<float>(downscale_);
    // Map pixel x has its centre at (x + 0.5) k on the screen, hence the half: with k = 4, screen
    // position 100 becomes 24.5.
    const float cx = pool.center.x / k - 0.5f;
    const float cy = pool.center.y / k - 0.5f;
    const float r = pool.radius / k;
    const float invR2 = 1 / (r * r);
    // What the pool adds at its centre, in 1/255 of each channel.
    const float addR = pool.brightness * Clamp01(pool.color.r) * 255;
    const float addG = pool.brightness * Clamp01(pool.color.g) * 255;
    const float addB = pool.brightness * Clamp01(pool.color.b) * 255;
    // Rounding inward visits only rows whose centres lie within the circle, and the limits keep a
    // pool that hangs over the edge from writing outside the map.
    const int top = std::max(0, static_cast<int>(std::ceil(cy - r)));
    const int bottom = std::min(height_ - 1, static_cast<int>(std::floor(cy + r)));
    for (int y = top; y <= bottom; ++y) {
        const float dy = static_cast<float>(y) - cy;
        const float span = r * r - dy * dy;
        // Skips a row that only touches the rim, and keeps a negative number out of the square
        // root.
        if (!(span > 0)) continue;
        const float half = std::sqrt(span);
        const int left = std::max(0, static_cast<int>(std::ceil(cx - half)));
        const int right = std::min(width_ - 1, static_cast<int>(std::floor(cx + half)));
        // 1 - (distance / radius)^2 along the row, so the falloff needs no square root.
        const float rowShare = 1 - dy * dy * invR2;
        uint32_t* row = pixels_.data() + static_cast<size_t>(y) * width_;
        // Branch-free, so that the compiler can do several pixels at once.
        for (int x = left; x <= right; ++x) {
            const float dx = static_cast<float>(x) - cx;
            // This is k from PoolFalloff, squared on the next line. Rounding at the ends of a row
            // can take it just below zero, hence the floor.
            const float share = std::max(rowShare - dx * dx * invR2, 0.0f);
            const float falloff = share * share;
            const int p = static_cast<int>(row[x]);
            // Each channel saturates at 255 by itself; without that, overlapping pools would carry
            // into the channel above.
            const int red =
                std::min(255, (p >> 16 & 255) + static_cast<int>(falloff * addR + 0.5f));
            const int green =
                std::min(255, (p >> 8 & 255) + static_cast<int>(falloff * addG + 0.5f));
            const int blue = std::min(255, (p & 255) + static_cast<int>(falloff * addB + 0.5f));
            row[x] = 0xff000000u | static_cast<uint32_t>(red << 16 | green << 8 | blue);
        }
    }
}

}  // namespace engine
