#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/pixel_blend.h"
#include "engine/render/render_backend.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

// Draws with SDL_Renderer. With the software renderer it needs no GPU and no display: a
// window made under SDL's "offscreen" video driver is enough for headless screenshots.
// Angles are degrees clockwise on screen (y points down), as SDL takes them.
class SdlRenderBackend final : public RenderBackend {
  public:
    // Null (and the reason in `error`) when no renderer can be made for the window. A
    // failed hardware renderer falls back to the software one. The window must outlive the
    // backend. For software drawing this turns SDL's framebuffer acceleration hint off.
    static std::unique_ptr<SdlRenderBackend> Create(SDL_Window* window, bool software,
                                                    std::string* error);
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;
    ~SdlRenderBackend() override;

    SDL_Renderer* renderer() const { return renderer_; }
    // The SDL texture behind an id, or null.
    SDL_Texture* Find(TextureId texture) const;

    int width() const override { return width_; }
    int height() const override { return height_; }
    bool drawsPixels() const override { return true; }

    TextureId CreateTexture(SDL_Surface* surface) override;
    TextureId CreateTargetTexture(int width, int height) override;
    void DestroyTexture(TextureId texture) override;
    void SetTextureBlend(TextureId texture, BlendMode mode) override;

    void BeginFrame(Color clear) override;
    void SetTarget(TextureId target) override;
    void Clear(Color color) override;
    void DrawTexture(TextureId texture, const PixelRect& destination, Color tint, bool flipX,
                     float angleDegrees) override;
    void FillRect(const PixelRect& rect, Color color, BlendMode mode) override;
    void MultiplyByLightMap(const LightMapImage& map) override;
    void EndFrame() override;

    // Reads the screen as it is now, so on a hardware renderer call it before EndFrame; the
    // software renderer keeps the last frame after presenting.
    bool SaveScreenshot(const std::string& path, std::string* error) override;

    // A software renderer multiplies the light map into the window's pixels itself; SDL's
    // own stretched multiply blit was most of a frame. A hardware renderer, or this set to
    // false, uploads the map and lets SDL blend it (on a GPU that is cheap).
    void SetDirectLightMap(bool on) { directLightMap_ = on; }

    // A software renderer blends sprites drawn at their own size (turned or not) and blended
    // fills into the window's pixels itself, several pixels at a time (SDL's blit does one).
    // False leaves every sprite and fill to SDL; for sprites it only affects textures made
    // while it was on.
    void SetDirectSprites(bool on) { directSprites_ = on; }
    bool directSprites() const { return directSprites_; }

    // On an output wider than `widthOverHeight` (0: never), draws into a centred column of
    // that shape and reports the column as its size; the screen's clear covers the sides.
    void SetColumn(float widthOverHeight) { column_ = widthOverHeight; }
    // The column in output pixels (the whole output when there is none).
    int columnX() const { return viewportX_; }
    bool directLightMap() const { return directLightMap_; }

  private:
    struct RowSpan {
        int begin = 0;
        int end = 0;
    };
    struct Texture {
        SDL_Texture* texture = nullptr;
        BlendMode blend = BlendMode::kBlend;
        // Every pixel fully opaque: blending it at full alpha would change nothing.
        bool opaque = false;
        int sdlBlend = -1;  // the SDL blend mode last set on it
        // Pixels that can be read for drawing them directly (a streaming texture).
        bool direct = false;
        SourceOrder order = SourceOrder::kArgb;
        int width = 0;
        int height = 0;
        // For a direct texture, each row's pixels from the first to the last that is not
        // wholly see-through: the rest of the row is neither read nor blended.
        std::vector<RowSpan> spans;
    };

    SdlRenderBackend(SDL_Renderer* renderer, SDL_Window* window);
    TextureId Adopt(SDL_Texture* texture, bool opaque);
    SDL_Texture* CreateDirectTexture(SDL_Surface* surface);
    bool DrawDirect(const Texture& texture, const PixelRect& destination, Color tint);
    // A blended fill of the window's pixels, as SDL's software renderer fills.
    bool FillDirect(const PixelRect& rect, Color color);
    bool DrawTurned(const Texture& texture, const PixelRect& destination, Color tint, bool flipX,
                    float angleDegrees);
    // The window's surface when its pixels can be drawn into directly, or null.
    SDL_Surface* DirectSurface();
    bool MultiplyIntoWindow(const LightMapImage& map);
    // Fills lightRow_ with a map row at screen resolution, each map pixel k screen pixels.
    void Spread(const uint32_t* mapRow, int mapWidth, int k);
    void MultiplyWithTexture(const LightMapImage& map);
    void ReadOutputSize();
    void ApplyBlend(Texture& texture, BlendMode mode);
    void FlushClear();

    SDL_Renderer* renderer_;
    SDL_Window* window_;
    bool directLightMap_ = false;
    bool directSprites_ = false;
    // The light map as SDL sees it, for the blended path, and one screen row of the map at
    // screen resolution, for the direct one. Both kept so a frame does not allocate.
    SDL_Texture* lightTexture_ = nullptr;
    int lightTextureWidth_ = 0;
    int lightTextureHeight_ = 0;
    std::vector<uint32_t> lightRow_;
    // One row of a turned drawing, kept for the same reason.
    std::vector<uint32_t> turnedRow_;
    std::unordered_map<TextureId, Texture> textures_;
    // A clear of the screen not yet done: the frame's clear and the world's own clear come
    // one after the other, and filling the screen twice costs half a millisecond in software.
    bool clearPending_ = false;
    Color pendingClear_;
    TextureId nextId_ = 1;
    TextureId target_ = 0;
    int width_ = 1;
    int height_ = 1;
    float column_ = 0;
    int viewportX_ = 0;
    bool columnActive_ = false;
};

}  // namespace engine
