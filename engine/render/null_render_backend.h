#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/render/render_backend.h"

namespace engine {

// A backend without pixels for headless runs and tests: it counts what it is asked to do
// and hands out texture ids that are never reused, so a stale id cannot alias a new one.
class NullRenderBackend final : public RenderBackend {
  public:
    struct Counts {
        int64_t frames = 0;
        int64_t clears = 0;
        int64_t draws = 0;
        int64_t fills = 0;
        int64_t targetChanges = 0;
        int64_t texturesCreated = 0;
        int64_t texturesDestroyed = 0;
    };
    // One DrawTexture call as it was made, kept only while recording.
    struct Draw {
        TextureId texture = 0;
        PixelRect destination;
        Color tint;
        bool flipX = false;
        float angleDegrees = 0;
        TextureId target = 0;
    };

    explicit NullRenderBackend(int width = 540, int height = 960);

    void SetSize(int width, int height);
    const Counts& counts() const { return counts_; }
    int liveTextures() const { return static_cast<int>(live_.size()); }
    bool IsLive(TextureId texture) const { return live_.count(texture) != 0; }
    BlendMode BlendOf(TextureId texture) const;
    // With recording on, the draws of the current frame are kept (BeginFrame forgets the
    // previous frame's) so a test can check what was drawn, in which order.
    void SetRecording(bool on) { recording_ = on; }
    const std::vector<Draw>& draws() const { return draws_; }

    int width() const override { return width_; }
    int height() const override { return height_; }
    bool drawsPixels() const override { return false; }

    // The surface is never read, so a null one is accepted.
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
    void EndFrame() override {}

    bool SaveScreenshot(const std::string& path, std::string* error) override;

  private:
    TextureId NewTexture();

    int width_;
    int height_;
    Counts counts_;
    TextureId nextId_ = 1;
    TextureId target_ = 0;
    std::unordered_set<TextureId> live_;
    std::vector<std::pair<TextureId, BlendMode>> blends_;
    bool recording_ = false;
    std::vector<Draw> draws_;
};

}  // namespace engine
