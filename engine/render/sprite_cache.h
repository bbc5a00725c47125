#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/render_backend.h"
#include "engine/render/sprite.h"

namespace engine {

// Textures of SVG sprites, rasterised at exactly the pixel size they are drawn at and kept
// per (sprite, size): a sprite drawn at the same size every frame costs one rasterisation.
// Entries beyond the pixel budget go least recently used first.
class SpriteCache {
  public:
    static constexpr int64_t kDefaultBudgetBytes = int64_t{64} << 20;
    // Larger requests are rasterised at this size and stretched; no texture API takes more.
    static constexpr int kMaxSide = 4096;

    struct Stats {
        int64_t hits = 0;
        int64_t misses = 0;
        int64_t evictions = 0;
        int entries = 0;
        int64_t bytes = 0;  // 4 bytes a pixel of every cached texture
        double HitRate() const {
            int64_t all = hits + misses;
            return all == 0 ? 0.0 : static_cast<double>(hits) / static_cast<double>(all);
        }
    };

    explicit SpriteCache(int64_t budgetBytes = kDefaultBudgetBytes) : budget_(budgetBytes) {}
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The texture of `sprite` at pixelWidth x pixelHeight (each clamped to 1..kMaxSide),
    // mirrored left to right if asked: a mirrored copy draws as a plain copy, where a flip
    // at draw time costs the software renderer a temporary surface every time. An SVG that
    // cannot be rasterised logs once and gives a magenta box. A backend that draws no
    // pixels gets bookkeeping only: nothing is rasterised for it.
    TextureId Get(RenderBackend& backend, const Sprite& sprite, int pixelWidth, int pixelHeight,
                  bool mirrored = false);

    // Destroys every cached texture through the backend it was made with, so call it while
    // that backend still lives (before switching backends).
    void Clear();
    void ResetStats();
    void SetBudget(int64_t bytes);
    const Stats& stats() const { return stats_; }

  private:
    struct Key {
        const Sprite* sprite;
        int width;
        int height;
        bool mirrored;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    struct Entry {
        TextureId texture = 0;
        // What was rasterised: a hit for a sprite whose text differs (a new sprite at a
        // freed one's address) is no hit.
        std::string svg;
        int64_t bytes = 0;
        uint64_t lastUse = 0;
    };

    TextureId Rasterise(RenderBackend& backend, const Sprite& sprite, const Key& key);
    void Drop(std::unordered_map<Key, Entry, KeyHash>::iterator it);
    void EvictBeyondBudget(const Key& keep);

    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::unordered_set<std::string> reported_;
    RenderBackend* backend_ = nullptr;
    int64_t budget_;
    uint64_t clock_ = 0;
    Stats stats_;
};

}  // namespace engine
