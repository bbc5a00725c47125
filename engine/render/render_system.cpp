#include "engine/render/render_system.h"
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {

constexpr Color kWhite{1, 1, 1, 1};
// An animated drawScale is rasterised at the nearest step of this many per doubling, so a
// breathing sprite reuses a few textures instead of rasterising every frame.
constexpr float kScaleStepsPerOctave = 8;
// Below half a pixel there is nothing to see.
constexpr float kMinPixels = 0.5f;

bool Shown(const Component& c) {
    return c.enabled && c.gameObject().activeInHierarchy();
}

// A NaN would break the sort's ordering; such an object sits at depth 0.
float Depth(const Component& c) {
    float z = c.transform().position().z;
    return std::isfinite(z) ? z : 0;
}

float QuantisedScale(float scale) {
    scale = std::fabs(scale);
    if (scale == 1 || !(scale > 0)) return 1;
    return std::exp2(std::round(std::log2(scale) * kScaleStepsPerOctave) / kScaleStepsPerOctave);
}

int RasterSide(float pixels) {
    if (!std::isfinite(pixels)) return 1;
    return static_cast<int>(
        std::clamp(std::round(pixels), 1.0f, static_cast<float>(SpriteCache::kMaxSide)));
}

Color LerpColor(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace

RenderSystem::RenderSystem(Scene& scene) : scene_(scene) {
    SetBackend(nullptr);
}

RenderSystem::~RenderSystem() {
    ReleaseTextures();
}

void RenderSystem::ReleaseTextures() {
    cache_.Clear();
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    ReleaseTextures();
    backend_ = backend ? std::move(backend)
                       : std::make_unique<NullRenderBackend>(screen_.width, screen_.height);
    screen_ = {backend_->width(), backend_->height()};
}

void RenderSystem::SetScreenSize(int width, int height) {
    screen_ = {std::max(width, 1), std::max(height, 1)};
    if (auto* null = dynamic_cast<NullRenderBackend*>(backend_.get()))
        null->SetSize(screen_.width, screen_.height);
}

bool RenderSystem::Screenshot(const std::string& path, std::string* error) {
    return backend_->SaveScreenshot(path, error);
}

bool RenderSystem::Visible(Vec2 center, float halfWidth, float halfHeight) const {
    return center.x + halfWidth >= 0 && center.x - halfWidth <= static_cast<float>(screen_.width) &&
           center.y + halfHeight >= 0 &&
           center.y - halfHeight <= static_cast<float>(screen_.height);
}

void RenderSystem::CollectItems() {
    items_.clear();
    uint32_t sequence = 0;
    for (const Component* c : scene_.ComponentsOfType(typeid(SpriteRenderer))) {
        const auto& r = static_cast<const SpriteRenderer&>(*c);
        if (!r.visible || !r.sprite || !Shown(r)) continue;
        items_.push_back(
            {r.sortingOrder, Depth(r), r.gameObject().serial(), sequence++, &r, false});
    }
    for (const Component* c : scene_.ComponentsOfType(typeid(ParticleSystem))) {
        const auto& p = static_cast<const ParticleSystem&>(*c);
        if (p.particleCount() == 0 || !Shown(p)) continue;
        items_.push_back({p.sortingOrder, Depth(p), p.gameObject().serial(), sequence++, &p, true});
    }
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        if (a.serial != b.serial) return a.serial < b.serial;
        return a.sequence < b.sequence;
    });
}

void RenderSystem::RenderWorld() {
    stats_ = {};
    if (backend_->width() > 0 && backend_->height() > 0)
        screen_ = {backend_->width(), backend_->height()};
    backend_->SetTarget(0);
    Camera* camera = Camera::main(scene_);
    if (!camera) {
        if (!warnedNoCamera_) LogWarning("render: the scene has no camera; nothing to draw");
        warnedNoCamera_ = true;
        backend_->Clear({0, 0, 0, 1});
        return;
    }
    backend_->Clear(camera->background);
    float ppu = camera->PixelsPerUnit(screen_.height);
    CollectItems();
    CollectLights(*camera, ppu);
    if (!near_.on) {
        for (const DrawItem& item : items_) DrawOne(item, *camera, ppu, false);
        ApplyLightMap(ambient_, pools_);
        return;
    }
    size_t next = 0;
    for (; next < items_.size() && items_[next].order < near_.farBelowOrder; ++next)
        DrawOne(items_[next], *camera, ppu, false);
    ScalePools(pools_, near_.skyGlow, farPools_);
    const float dark = 1 - Clamp01(std::isfinite(worldIntensity_) ? worldIntensity_ : 0);
    const float shade = Clamp01(near_.skyShade) * (1 - Clamp01(near_.skyDusk) * dark);
    ApplyLightMap({ambient_.r * shade, ambient_.g * shade, ambient_.b * shade, 1}, farPools_);
    for (; next < items_.size(); ++next) DrawOne(items_[next], *camera, ppu, true);
}

void RenderSystem::DrawOne(const DrawItem& item, const Camera& camera, float ppu, bool near) {
    if (item.particles)
        DrawParticles(static_cast<const ParticleSystem&>(*item.component), camera, ppu, near);
    else
        DrawSprite(static_cast<const SpriteRenderer&>(*item.component), camera, ppu, near);
}

Color RenderSystem::NearTint(Color tint, const PixelRect& rect) const {
    Color light = NearLightFor(rect, ambient_, pools_, near_.plateau);
    // Alpha is the sprite's own, held above 1 where a fade counts past opaque.
    return {tint.r * light.r, tint.g * light.g, tint.b * light.b, tint.a};
}

void RenderSystem::DrawSprite(const SpriteRenderer& renderer, const Camera& camera, float ppu,
                              bool near) {
    const Sprite& sprite = *renderer.sprite;
    const Transform& transform = renderer.transform();
    Vec3 scale = transform.lossyScale();
    const Vec2 drawn{renderer.drawScale.x * renderer.effectScale.x,
                     renderer.drawScale.y * renderer.effectScale.y};
    float width = sprite.size.x * scale.x * drawn.x;
    float height = sprite.size.y * scale.y * drawn.y;
    // A negative scale mirrors: in x a flip, in y a flip turned half round.
    bool flip = renderer.flipX != (width < 0);
    float angle = transform.localRotation + renderer.drawAngle;
    if (height < 0) {
        flip = !flip;
        angle += 180;
    }
    float w = std::fabs(width) * ppu;
    float h = std::fabs(height) * ppu;
    if (!(w >= kMinPixels && h >= kMinPixels) || !std::isfinite(w) || !std::isfinite(h)) return;
    Vec2 center = camera.DrawToScreen(transform.position(), screen_.width, screen_.height);
    // The effect scale keeps the bottom edge where the unscaled drawing has it.
    center.y += 0.5f * (std::fabs(sprite.size.y * scale.y * renderer.drawScale.y) * ppu - h);
    bool turned = std::fmod(angle, 360.0f) != 0;
    float reach = turned ? 0.5f * std::hypot(w, h) : 0;
    if (!Visible(center, std::max(w * 0.5f, reach), std::max(h * 0.5f, reach))) return;

    int rasterW = RasterSide(std::fabs(sprite.size.x * scale.x) * ppu * QuantisedScale(drawn.x));
    int rasterH = RasterSide(std::fabs(sprite.size.y * scale.y) * ppu * QuantisedScale(drawn.y));
    // A raster of the drawn size is drawn at exactly its own size: the fraction of a pixel
    // is invisible, and an unscaled copy is the software renderer's fast path.
    if (rasterW == RasterSide(w)) w = static_cast<float>(rasterW);
    if (rasterH == RasterSide(h)) h = static_cast<float>(rasterH);
    // Unturned, a mirrored copy from the cache draws on the backend's fast path; a turned
    // sprite goes through the backend's rotation anyway, which flips as it turns.
    TextureId texture = cache_.Get(*backend_, sprite, rasterW, rasterH, flip && !turned);
    // The world turns counter-clockwise with y up; the screen's angles run clockwise.
    const PixelRect rect{center.x - w * 0.5f, center.y - h * 0.5f, w, h};
    backend_->DrawTexture(texture, rect, near ? NearTint(renderer.color, rect) : renderer.color,
                          flip && turned, turned ? -angle : 0);
    ++stats_.sprites;
}

void RenderSystem::DrawParticles(const ParticleSystem& system, const Camera& camera, float ppu,
                                 bool near) {
    TextureId texture = 0;
    float aspect = 1;
    if (system.sprite && system.sprite->size.x > 0) {
        const Sprite& sprite = *system.sprite;
        aspect = sprite.size.y / sprite.size.x;
        // One raster at the largest size the particles reach, stretched smaller.
        float largest = std::max(std::fabs(system.startSize), std::fabs(system.endSize)) * ppu;
        texture = cache_.Get(*backend_, sprite, RasterSide(largest), RasterSide(largest * aspect));
        backend_->SetTextureBlend(texture, system.additive ? BlendMode::kAdd : BlendMode::kBlend);
    }
    BlendMode fill = system.additive ? BlendMode::kAdd : BlendMode::kBlend;
    for (const ParticleSystem::Particle& p : system.particles()) {
        float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
        float w = std::fabs(Lerp(system.startSize, system.endSize, t)) * ppu;
        float h = w * aspect;
        if (!(w >= kMinPixels && h >= kMinPixels)) continue;
        Vec2 center =
            camera.DrawToScreen({p.position.x, p.position.y, 0}, screen_.width, screen_.height);
        if (!Visible(center, w * 0.5f, h * 0.5f)) continue;
        PixelRect rect{center.x - w * 0.5f, center.y - h * 0.5f, w, h};
        Color color = LerpColor(system.startColor, system.endColor, t);
        if (near) color = NearTint(color, rect);
        if (texture)
            backend_->DrawTexture(texture, rect, color, false, 0);
        else
            backend_->FillRect(rect, color, fill);
        ++stats_.particles;
    }
    // The texture is shared with ordinary sprites of the same drawing.
    if (texture && system.additive) backend_->SetTextureBlend(texture, BlendMode::kBlend);
}

void RenderSystem::CollectLights(const Camera& camera, float ppu) {
    float worldIntensity = 1;
    Color worldColor = kWhite;
    pools_.clear();
    bool haveWorld = false;
    const float fullAt = near_.fullAtIntensity > 0 ? near_.fullAtIntensity : kFullPoolIntensity;
    for (const Component* c : scene_.ComponentsOfType(typeid(Light))) {
        const auto& light = static_cast<const Light&>(*c);
        if (!Shown(light)) continue;
        if (light.kind == Light::kWorld) {
            // The first world light decides; a second one is a scene mistake, not a blend.
            if (haveWorld) continue;
            haveWorld = true;
            worldIntensity = light.intensity;
            worldColor = light.color;
            continue;
        }
        Vec2 center =
            camera.DrawToScreen(light.transform().position(), screen_.width, screen_.height);
        LightPool pool = PoolFor(center, light.range, light.intensity, ppu, light.color);
        if (!(pool.radius >= kMinPixels) || !(pool.brightness > 0)) continue;
        if (!Visible(center, pool.radius, pool.radius)) continue;
        pool.nearBrightness = std::min(light.intensity / fullAt, 1.0f);
        pools_.push_back(pool);
    }
    ambient_ = AmbientColor(worldIntensity, worldColor);
    worldIntensity_ = worldIntensity;
    stats_.pools = static_cast<int>(pools_.size());
}

void RenderSystem::ApplyLightMap(Color ambient, std::span<const LightPool> pools) {
    // Multiplying by white changes nothing: skip the whole pass in full daylight.
    if (pools.empty() && ambient.r >= 1 && ambient.g >= 1 && ambient.b >= 1) return;
    stats_.lightMap = true;
    if (!backend_->drawsPixels()) return;
    lightMap_.Resize(screen_.width, screen_.height);
    lightMap_.Draw(ambient, pools);
    backend_->MultiplyByLightMap(lightMap_);
}

}  // namespace engine
