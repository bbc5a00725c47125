/*
 * Turns SVG text into backend textures and keeps them for reuse under sprite address, pixel size
 * and mirroring. A request that finds no matching entry is rasterised on the CPU, uploaded,
 * stored, and then paid for by evicting the entries unused longest. The running byte total drives
 * that eviction, so each insertion and removal has to keep it in step with the map. One backend is
 * served at a time, and the stored ids belong to it.
 */
#include "engine/render/sprite_cache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <climits>
#include <functional>

#include "engine/core/log.h"
#include "engine/render/svg_size.h"

namespace engine {
namespace {

// Rasterises with nanosvg through SDL_image. Null, and the reason, when the text is no
// drawable SVG.
SDL_Surface* RasteriseSvg(const std::string& svg, int width, int height, std::string* why) {
    // SDL_image 2.6 leaks the parsed image of an SVG without a size, so those never get
    // that far; they could not be drawn anyway.
    if (!SvgSize(svg) || svg.size() > static_cast<size_t>(INT_MAX)) {
        *why = "no viewBox or width/height on its <svg> element";
        return nullptr;
    }
    // The root tag is rewritten to the requested size with its aspect ratio released, so the
    // drawing fills the whole surface.
    const std::string sized = SvgAtPixelSize(svg, width, height);
    if (sized.size() > static_cast<size_t>(INT_MAX)) return nullptr;
    SDL_RWops* source = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()));
    if (!source) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(source, width, height);
    // The stream reads straight from `sized` without copying it, so that string has to live until
    // this close.
    SDL_RWclose(source);
    if (surface && (surface->w <= 0 || surface->h <= 0)) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    if (!surface) *why = IMG_GetError();
    return surface;
}

// Loud on purpose: a broken drawing must show up on screen, not as an invisible hole.
SDL_Surface* MagentaBox(int width, int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 0, 255, 255));
    return surface;
}

// Reverses each row in place as whole 32-bit pixels, so channel order does not matter. Rows are
// stepped by pitch because they may carry padding.
void Mirror(SDL_Surface* surface) {
    if (surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) return;
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                              static_cast<ptrdiff_t>(y) * surface->pitch);
        std::reverse(row, row + surface->w);
    }
}

}  // namespace

// Mixing the sides in one after the other lets 10 x 20 and 20 x 10 hash differently.
size_t SpriteCache::KeyHash::operator()(const Key& key) const {
    size_t h = std::hash<const void*>{}(key.sprite);
    h ^= std::hash<int>{}(key.width) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= std::hash<int>{}(key.height) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h ^ static_cast<size_t>(key.mirrored);
}

TextureId SpriteCache::Get(RenderBackend& backend, const Sprite& sprite, int pixelWidth,
                           int pixelHeight, bool mirrored) {
    if (backend_ != &backend) {
        // Ids of another backend mean nothing here; that backend frees its own textures.
        entries_.clear();
        stats_.entries = 0;
        stats_.bytes = 0;
        backend_ = &backend;
    }
    // Clamping before the lookup lets requests 5000 and 6000 pixels wide share the 4096 entry, and
    // turns a size of 0 into 1.
    Key key{&sprite, std::clamp(pixelWidth, 1, kMaxSide), std::clamp(pixelHeight, 1, kMaxSide),
            mirrored};
    // One tick per request gives every entry a distinct last use, so the eviction order has no
    // ties.
    ++clock_;
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        if (it->second.svg == sprite.svg) {
            ++stats_.hits;
            it->second.lastUse = clock_;
            return it->second.texture;
        }
        Drop(it);
    }
    ++stats_.misses;
    Entry entry;
    entry.texture = Rasterise(backend, sprite, key);
    entry.svg = sprite.svg;
    // The largest texture, 4096 x 4096, counts as 64 MiB, which is the whole default budget.
    entry.bytes = int64_t{key.width} * key.height * 4;
    entry.lastUse = clock_;
    TextureId texture = entry.texture;
    stats_.bytes += entry.bytes;
    entries_.emplace(key, std::move(entry));
    stats_.entries = static_cast<int>(entries_.size());
    // Runs after the insertion with the new key protected, so the id about to be returned stays
    // valid even if its texture alone exceeds the budget.
    EvictBeyondBudget(key);
    return texture;
}

TextureId SpriteCache::Rasterise(RenderBackend& backend, const Sprite& sprite, const Key& key) {
    if (!backend.drawsPixels()) return backend.CreateTexture(nullptr);
    std::string why;
    SDL_Surface* surface = RasteriseSvg(sprite.svg, key.width, key.height, &why);
    if (surface && key.mirrored) Mirror(surface);
    if (!surface) {
        // The insertion succeeds only the first time a name is seen, which limits the log to one
        // line per sprite name.
        if (reported_.insert(sprite.name).second)
            LogError("sprite '" + sprite.name + "': the SVG cannot be rasterised (" + why +
                     "); drawing a magenta box");
        surface = MagentaBox(key.width, key.height);
    }
    if (!surface) return 0;
    TextureId texture = backend.CreateTexture(surface);
    SDL_FreeSurface(surface);
    return texture;
}

// Everything needed from the entry is read before the erase, which invalidates the iterator.
// Texture 0 means there is nothing to destroy.
void SpriteCache::Drop(std::unordered_map<Key, Entry, KeyHash>::iterator it) {
    if (backend_ && it->second.texture) backend_->DestroyTexture(it->second.texture);
    stats_.bytes -= it->second.bytes;
    entries_.erase(it);
    stats_.entries = static_cast<int>(entries_.size());
}

// Each round scans all entries for the smallest last use, so the cost grows with entries times
// evictions. `keep` may refer to a key inside the map, since that entry is never dropped here.
void SpriteCache::EvictBeyondBudget(const Key& keep) {
    while (stats_.bytes > budget_ && entries_.size() > 1) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->first == keep) continue;
            if (oldest == entries_.end() || it->second.lastUse < oldest->second.lastUse)
                oldest = it;
        }
        if (oldest == entries_.end()) return;
        Drop(oldest);
        ++stats_.evictions;
    }
}

void SpriteCache::Clear() {
    while (!entries_.empty()) Drop(entries_.begin());
    // Reset only after the loop, because dropping an entry destroys its texture through this
    // pointer.
    backend_ = nullptr;
}

// The entry count and bytes stay, as they describe what is still held and the budget check relies
// on them.
void SpriteCache::ResetStats() {
    stats_.hits = 0;
    stats_.misses = 0;
    stats_.evictions = 0;
}

// A smaller budget takes effect at once, sparing the most recently used entry.
void SpriteCache::SetBudget(int64_t bytes) {
    budget_ = bytes;
    if (entries_.empty()) return;
    auto newest = std::max_element(entries_.begin(), entries_.end(), [](auto& a, auto& b) {
        return a.second.lastUse < b.second.lastUse;
    });
    EvictBeyondBudget(newest->first);
}

}  // namespace engine
