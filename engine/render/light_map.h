#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_backend.h"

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
    // What it adds to near things it reaches (see NearLighting), 0..1.
    float nearBrightness = 0;
};

// A lantern lights the things beside it, not the sky behind them. With near lighting on,
// sprites drawn below `farBelowOrder` (sky, star field, planets) take the ambient and only
// a faint glow of each pool, and everything else is lit as a whole by the pools that reach
// it, with a flat-topped falloff: what is in reach reads clearly against the sky even when
// the carried light is at its dimmest. Off, everything is multiplied by one light map.
struct NearLighting {
    bool on = false;
    int farBelowOrder = 0;
    // The share of a pool's light the far layers get: the lantern's halo in the air.
    float skyGlow = 0.25f;
    // The far layers' share of the ambient: below 1 the sky steps back behind what is near.
    float skyShade = 1;
    // As the world light fades from 1 to 0 the far layers' share of it falls by up to this
    // much more: dusk deepens on the sky first, and daylight looks as drawn.
    float skyDusk = 0;
    // A point light at this intensity or more lights what it reaches fully.
    float fullAtIntensity = 0.7f;
    // Out to this share of the radius a pool's near light is whole; then it fades to the rim.
    float plateau = 0.6f;
};

// The near light a pool gives at distance / radius: 1 up to the plateau, smoothly 0 at the rim.
float NearFalloff(float distanceOverRadius, float plateau);

// The light a near thing filling `rect` takes: the ambient plus, for each pool, its near
// brightness at the rect's point nearest the pool's centre; each channel clamped to 0..1.
Color NearLightFor(const PixelRect& rect, Color ambient, std::span<const LightPool> pools,
                   float plateau);

// The far layers' pools: each pool's brightness scaled by `share`, into `out` (reused).
void ScalePools(std::span<const LightPool> pools, float share, std::vector<LightPool>& out);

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

// Light is soft, so the map has one pixel for every k x k screen pixels. k grows with the
// screen, keeping the map near 270 x 480 whatever the phone: at 1080 x 1920 a map of half
// the screen's resolution would cost four times as much to draw for no visible gain.
int LightMapDownscale(int screenWidth, int screenHeight);

// The light map as pixels, packed 0xAARRGGBB with alpha 255 (SDL's ARGB8888), in the
// layout a software screen has, so that applying it is a plain multiply of bytes. Its pixel
// (x, y) stands for the screen point ((x + 0.5) k, (y + 0.5) k) and lights the k x k screen
// pixels around it.
class LightMapImage {
  public:
    // Covers a screen of this size with whole map pixels (an odd edge gets one more). Keeps
    // its memory when it shrinks, so it only allocates when the screen first grows.
    void Resize(int screenWidth, int screenHeight);
    // Fills the map with the ambient colour and adds each pool, as LightMapColorAt does.
    void Draw(Color ambient, std::span<const LightPool> pools);

    int width() const { return width_; }
    int height() const { return height_; }
    int downscale() const { return downscale_; }
    const uint32_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const uint32_t* data() const { return pixels_.data(); }
    Color At(int x, int y) const;

  private:
    void AddPool(const LightPool& pool);

    int width_ = 0;
    int height_ = 0;
    int downscale_ = 1;
    std::vector<uint32_t> pixels_;
};

}  // namespace engine
