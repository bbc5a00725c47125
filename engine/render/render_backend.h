#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"

struct SDL_Surface;

namespace engine {

class LightMapImage;

// A rectangle in screen pixels, origin top-left, y down.
struct PixelRect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
};

enum class BlendMode { kBlend, kAdd, kMultiply, kNone };

using TextureId = uint32_t;  // 0 is "no texture"

// What the renderer needs from a graphics API. The SDL_Renderer backend draws for real
// (also offscreen, for screenshots); the null backend draws nothing and costs nothing.
class RenderBackend {
  public:
    virtual ~RenderBackend() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;
    // False for the null backend: callers may skip building what would be drawn.
    virtual bool drawsPixels() const = 0;

    // Takes a copy of the surface's pixels; the caller keeps (and frees) the surface.
    virtual TextureId CreateTexture(SDL_Surface* surface) = 0;
    // A blank texture that can be drawn into (SetTarget), for the light map.
    virtual TextureId CreateTargetTexture(int width, int height) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;
    virtual void SetTextureBlend(TextureId texture, BlendMode mode) = 0;

    virtual void BeginFrame(Color clear) = 0;
    // 0 draws to the screen again.
    virtual void SetTarget(TextureId target) = 0;
    virtual void Clear(Color color) = 0;
    virtual void DrawTexture(TextureId texture, const PixelRect& destination, Color tint,
                             bool flipX, float angleDegrees) = 0;
    virtual void FillRect(const PixelRect& rect, Color color, BlendMode mode) = 0;
    // Multiplies what the screen shows so far by the light map, each map pixel over the
    // k x k screen pixels it stands for. A backend without pixels has nothing to light.
    virtual void MultiplyByLightMap(const LightMapImage& /*map*/) {}
    virtual void EndFrame() = 0;

    // Writes what was last drawn to the screen as a PNG. False (and an error text) if it
    // cannot: the null backend has no pixels.
    virtual bool SaveScreenshot(const std::string& path, std::string* error) = 0;
};

}  // namespace engine
