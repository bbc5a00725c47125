/*
 * Keeps the books of a renderer without drawing: it counts calls, tracks which texture ids are
 * live with their blend modes, and can record draws. An id must come from one of the create calls,
 * and not be destroyed yet, to take a blend mode or become the target. BeginFrame drops the
 * previous draws and returns to target 0, and each recorded draw carries the target set at that
 * moment.
 */
#include "engine/render/null_render_backend.h"

#include <algorithm>

namespace engine {

NullRenderBackend::NullRenderBackend(int width, int height) {
    SetSize(width, height);
}

void NullRenderBackend::SetSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

TextureId NullRenderBackend::NewTexture() {
    // Ids start at 1, which leaves 0 for a failed creation and for the default target.
    TextureId id = nextId_++;
    live_.insert(id);
    ++counts_.texturesCreated;
    return id;
}

TextureId NullRenderBackend::CreateTexture(SDL_Surface* /*surface*/) {
    return NewTexture();
}

TextureId NullRenderBackend::CreateTargetTexture(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    return NewTexture();
}

void NullRenderBackend::DestroyTexture(TextureId texture) {
    // Destroying an unknown id, or the same one twice, changes nothing, so created minus destroyed
    // equals the live count.
    if (live_.erase(texture) == 0) return;
    ++counts_.texturesDestroyed;
    std::erase_if(blends_, [texture](const auto& entry) { return entry.first == texture; });
}

void NullRenderBackend::SetTextureBlend(TextureId texture, BlendMode mode) {
    if (!IsLive(texture)) return;
    for (auto& entry : blends_)
        if (entry.first == texture) {
            entry.second = mode;
            return;
        }
    blends_.emplace_back(texture, mode);
}

BlendMode NullRenderBackend::BlendOf(TextureId texture) const {
    for (const auto& entry : blends_)
        if (entry.first == texture) return entry.second;
    // Also the answer for an id that is not live.
    return BlendMode::kBlend;
}

void NullRenderBackend::BeginFrame(Color clear) {
    ++counts_.frames;
    draws_.clear();
    // These calls are counted like a caller's own, so each frame adds one target change and one
    // clear.
    SetTarget(0);
    Clear(clear);
}

void NullRenderBackend::SetTarget(TextureId target) {
    ++counts_.targetChanges;
    // An id that is not live selects target 0, though the change is still counted.
    target_ = IsLive(target) ? target : 0;
}

void NullRenderBackend::Clear(Color /*color*/) {
    ++counts_.clears;
}

void NullRenderBackend::DrawTexture(TextureId texture, const PixelRect& destination, Color tint,
                                    bool flipX, float angleDegrees) {
    ++counts_.draws;
    if (recording_) draws_.push_back({texture, destination, tint, flipX, angleDegrees, target_});
}

void NullRenderBackend::FillRect(const PixelRect& /*rect*/, Color /*color*/, BlendMode /*mode*/) {
    ++counts_.fills;
}

bool NullRenderBackend::SaveScreenshot(const std::string& path, std::string* error) {
    if (error) *error = "cannot write " + path + ": the null renderer draws no pixels";
    return false;
}

}  // namespace engine
