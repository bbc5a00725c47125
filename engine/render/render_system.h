#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/scene_system.h"
#include "engine/render/light_map.h"
#include "engine/render/render_backend.h"
#include "engine/render/sprite_cache.h"

namespace engine {

class Camera;
class Component;
class ParticleSystem;
class Scene;
class SpriteRenderer;

// The size of what is drawn on, in pixels.
struct Screen {
    int width = 540;
    int height = 960;
};

// Draws the world: every visible sprite and particle system back to front, then the light
// map multiplied over them. The app calls backend().BeginFrame, RenderWorld, the UI's draw,
// then backend().EndFrame.
class RenderSystem : public SceneSystem {
  public:
    using Screen = engine::Screen;

    struct FrameStats {
        int sprites = 0;    // sprite renderers drawn
        int particles = 0;  // particles drawn
        int pools = 0;      // point-light pools drawn
        bool lightMap = false;
    };

    explicit RenderSystem(Scene& scene);
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;
    ~RenderSystem() override;

    // Null puts back a NullRenderBackend of the current screen size.
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() const { return *backend_; }
    // The null backend takes the size as it is; a real one reports its window's each frame.
    void SetScreenSize(int width, int height);
    const Screen& screen() const { return screen_; }
    SpriteCache& spriteCache() { return cache_; }

    void RenderWorld();
    // How the lights fall on the world; off (one light map over everything) until set.
    void SetNearLighting(const NearLighting& lighting) { near_ = lighting; }
    const NearLighting& nearLighting() const { return near_; }
    bool Screenshot(const std::string& path, std::string* error = nullptr);
    const FrameStats& lastFrame() const { return stats_; }
    // The light map of the last frame that drew pixels with one.
    const LightMapImage& lightMap() const { return lightMap_; }

  private:
    struct DrawItem {
        int order;
        float z;
        uint64_t serial;
        uint32_t sequence;
        const Component* component;
        bool particles;
    };

    void CollectItems();
    void CollectLights(const Camera& camera, float ppu);
    void DrawOne(const DrawItem& item, const Camera& camera, float ppu, bool near);
    void DrawSprite(const SpriteRenderer& renderer, const Camera& camera, float ppu, bool near);
    void DrawParticles(const ParticleSystem& system, const Camera& camera, float ppu, bool near);
    void ApplyLightMap(Color ambient, std::span<const LightPool> pools);
    // The tint of something near drawn over `rect`, lit by the ambient and the pools.
    Color NearTint(Color tint, const PixelRect& rect) const;
    void ReleaseTextures();
    bool Visible(Vec2 center, float halfWidth, float halfHeight) const;

    Scene& scene_;
    Screen screen_;
    std::unique_ptr<RenderBackend> backend_;
    SpriteCache cache_;
    // Kept between frames so that drawing does not allocate once they have grown.
    std::vector<DrawItem> items_;
    std::vector<LightPool> pools_;
    std::vector<LightPool> farPools_;
    Color ambient_{1, 1, 1, 1};
    float worldIntensity_ = 1;
    NearLighting near_;
    LightMapImage lightMap_;
    bool warnedNoCamera_ = false;
    FrameStats stats_;
};

}  // namespace engine
