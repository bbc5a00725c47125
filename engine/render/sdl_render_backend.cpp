#include "engine/render/sdl_render_backend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/render/gl_rasterizer.h"
#include "engine/render/light_map.h"
#include "engine/render/pixel_blend.h"
#include "engine/render/png_file.h"
#include "engine/render/turned_rows.h"

namespace engine {
namespace {

// Beyond this many pixels from the screen's corner a drawing is not drawn directly.
constexpr float kFarOff = 1e7f;

// Clamped to 0..1 (NaN reads as 0), so an alpha held above 1 draws opaque.
Uint8 Channel(float value) {
    if (!(value > 0)) return 0;
    if (value >= 1) return 255;
    return static_cast<Uint8>(value * 255.0f + 0.5f);
}

bool Finite(const PixelRect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

SDL_BlendMode ToSdl(BlendMode mode) {
    switch (mode) {
        case BlendMode::kBlend:
            return SDL_BLENDMODE_BLEND;
        case BlendMode::kAdd:
            return SDL_BLENDMODE_ADD;
        case BlendMode::kMultiply:
            return SDL_BLENDMODE_MOD;
        case BlendMode::kNone:
            return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

bool Opaque(SDL_Surface* surface) {
    if (!surface->format->Amask) return true;
    if (SDL_MUSTLOCK(surface)) return false;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row =
            static_cast<const Uint8*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            Uint32 pixel = 0;
            switch (surface->format->BytesPerPixel) {
                case 4:
                    pixel = reinterpret_cast<const Uint32*>(row)[x];
                    break;
                case 2:
                    pixel = reinterpret_cast<const Uint16*>(row)[x];
                    break;
                default:
                    return false;
            }
            if ((pixel & surface->format->Amask) != surface->format->Amask) return false;
        }
    }
    return true;
}

// Each row's span from its first pixel with any alpha to just past its last (an empty span
// for a row that is all see-through), of a 32-bit surface with alpha in the highest byte.
template <typename Span>
std::vector<Span> RowSpans(SDL_Surface* surface) {
    std::vector<Span> spans(static_cast<size_t>(surface->h));
    for (int y = 0; y < surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                            static_cast<ptrdiff_t>(y) * surface->pitch);
        int begin = 0;
        int end = surface->w;
        while (begin < end && row[begin] >> 24 == 0) ++begin;
        while (end > begin && row[end - 1] >> 24 == 0) --end;
        spans[static_cast<size_t>(y)] = {begin, end};
    }
    return spans;
}

}  // namespace

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::Create(SDL_Window* window, bool software,
                                                           std::string* error) {
    if (!window) {
        SetError(error, "no window to draw into");
        return nullptr;
    }
    SDL_Renderer* renderer = nullptr;
    if (!software) {
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!renderer)
            LogWarning(std::string("no hardware renderer (") + SDL_GetError() +
                       "); drawing in software");
        // OpenGL without a GPU (a virtual display, a machine without drivers) rasterises on
        // the CPU, and a frame costs more there than in SDL's software renderer. A renderer
        // the player picked (SDL_RENDER_DRIVER) is kept.
        const std::string_view gl = GlRendererName(renderer);
        if (DrawsOnTheCpu(gl) && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
            LogInfo("OpenGL draws on the CPU here (" + std::string(gl) + "); drawing in software");
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    if (!renderer) {
        // Left on, SDL would back the software window surface with a hardware renderer
        // (loading a GL driver), which is neither software nor available on a headless box.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer) {
        SetError(error, std::string("cannot create an SDL renderer: ") + SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(renderer, window));
}

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, SDL_Window* window)
    : renderer_(renderer), window_(window) {
    SDL_RendererInfo info;
    directLightMap_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    directSprites_ = directLightMap_;
    ReadOutputSize();
}

SdlRenderBackend::~SdlRenderBackend() {
    for (auto& [id, t] : textures_) SDL_DestroyTexture(t.texture);
    if (lightTexture_) SDL_DestroyTexture(lightTexture_);
    SDL_DestroyRenderer(renderer_);
}

void SdlRenderBackend::ReadOutputSize() {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
        width_ = w;
        height_ = h;
        const int columnWidth = static_cast<int>(std::lround(static_cast<float>(h) * column_));
        columnActive_ = column_ > 0 && columnWidth > 0 && columnWidth < w;
        viewportX_ = columnActive_ ? (w - columnWidth) / 2 : 0;
        if (columnActive_) width_ = columnWidth;
    }
}

SDL_Texture* SdlRenderBackend::Find(TextureId texture) const {
    auto it = textures_.find(texture);
    return it == textures_.end() ? nullptr : it->second.texture;
}

TextureId SdlRenderBackend::Adopt(SDL_Texture* texture, bool opaque) {
    TextureId id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    Texture entry;
    entry.texture = texture;
    entry.opaque = opaque;
    auto& t = textures_.emplace(id, entry).first->second;
    ApplyBlend(t, BlendMode::kBlend);
    return id;
}

void SdlRenderBackend::ApplyBlend(Texture& texture, BlendMode mode) {
    int sdl = ToSdl(mode);
    if (sdl == texture.sdlBlend) return;
    SDL_SetTextureBlendMode(texture.texture, static_cast<SDL_BlendMode>(sdl));
    texture.sdlBlend = sdl;
}

TextureId SdlRenderBackend::CreateTexture(SDL_Surface* surface) {
    if (!surface) {
        LogError("render: no surface to make a texture from");
        return 0;
    }
    SDL_Texture* texture = directSprites_ ? CreateDirectTexture(surface) : nullptr;
    const bool direct = texture != nullptr;
    if (!texture) texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!texture) {
        LogError(std::string("render: cannot create a texture: ") + SDL_GetError());
        return 0;
    }
    TextureId id = Adopt(texture, Opaque(surface));
    Texture& entry = textures_.at(id);
    entry.direct = direct;
    entry.order = surface->format->format == SDL_PIXELFORMAT_ABGR8888 ? SourceOrder::kAbgr
                                                                      : SourceOrder::kArgb;
    entry.width = surface->w;
    entry.height = surface->h;
    if (direct) entry.spans = RowSpans<RowSpan>(surface);
    return id;
}

SDL_Texture* SdlRenderBackend::CreateDirectTexture(SDL_Surface* surface) {
    // The texture keeps the surface's format, so SDL draws it (turned, stretched) as it would
    // have; other formats than these two are left to SDL altogether.
    const Uint32 format = surface->format->format;
    if ((format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888) ||
        SDL_MUSTLOCK(surface))
        return nullptr;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    if (texture && SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch) != 0) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    return texture;
}

TextureId SdlRenderBackend::CreateTargetTexture(int width, int height) {
    if (width <= 0 || height <= 0) {
        LogError("render: a target texture needs a positive size");
        return 0;
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) {
        LogError(std::string("render: cannot create a target texture: ") + SDL_GetError());
        return 0;
    }
    return Adopt(texture, false);
}

void SdlRenderBackend::DestroyTexture(TextureId texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    if (target_ == texture) SetTarget(0);
    SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
}

void SdlRenderBackend::SetTextureBlend(TextureId texture, BlendMode mode) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    it->second.blend = mode;
    ApplyBlend(it->second, mode);
}

void SdlRenderBackend::BeginFrame(Color clear) {
    ReadOutputSize();
    SetTarget(0);
    Clear(clear);
}

void SdlRenderBackend::FlushClear() {
    if (!clearPending_) return;
    clearPending_ = false;
    const Color& c = pendingClear_;
    SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
    SDL_RenderClear(renderer_);
}

void SdlRenderBackend::SetTarget(TextureId target) {
    // Staying on the screen keeps its clear pending: the world sets the screen as its target
    // between the frame's clear and its own.
    if (target_ == 0 && target != 0) FlushClear();
    SDL_Texture* texture = target ? Find(target) : nullptr;
    if (target && !texture) LogError("render: unknown target texture; drawing to the screen");
    target_ = texture ? target : 0;
    SDL_SetRenderTarget(renderer_, texture);
    if (target_ == 0) {
        const SDL_Rect column{viewportX_, 0, width_, height_};
        SDL_RenderSetViewport(renderer_, columnActive_ ? &column : nullptr);
    }
}

void SdlRenderBackend::Clear(Color color) {
    if (target_ == 0) {
        clearPending_ = true;
        pendingClear_ = color;
        return;
    }
    SDL_SetRenderDrawColor(renderer_, Channel(color.r), Channel(color.g), Channel(color.b),
                           Channel(color.a));
    SDL_RenderClear(renderer_);
}

void SdlRenderBackend::DrawTexture(TextureId texture, const PixelRect& destination, Color tint,
                                   bool flipX, float angleDegrees) {
    auto it = textures_.find(texture);
    if (it == textures_.end() || !(destination.w > 0) || !(destination.h > 0) ||
        !Finite(destination) || !std::isfinite(angleDegrees))
        return;
    Texture& entry = it->second;
    SDL_Texture* t = entry.texture;
    // An alpha held above 1 (a glow that has faded in past full) simply draws opaque.
    Uint8 alpha = Channel(tint.a);
    // Blending an opaque drawing at full alpha is a copy, and copying is the software
    // renderer's fast path (the sky alone costs 1.1 ms blended, 0.4 ms copied).
    bool copy = entry.blend == BlendMode::kBlend && entry.opaque && alpha == 255;
    ApplyBlend(entry, copy ? BlendMode::kNone : entry.blend);
    SDL_SetTextureColorMod(t, Channel(tint.r), Channel(tint.g), Channel(tint.b));
    SDL_SetTextureAlphaMod(t, alpha);
    // SDL's software renderer truncates the rectangle to whole pixels and blits what is
    // drawn at its own size without scaling: that blit is done here, faster.
    // (Far off the screen the whole pixels would not fit an int: SDL is left to clip it.)
    const bool ownSize = entry.direct && directSprites_ && target_ == 0 &&
                         entry.blend == BlendMode::kBlend && std::fabs(destination.x) < kFarOff &&
                         std::fabs(destination.y) < kFarOff && destination.w < kFarOff &&
                         destination.h < kFarOff &&
                         static_cast<int>(destination.w) == entry.width &&
                         static_cast<int>(destination.h) == entry.height;
    if (ownSize && angleDegrees == 0 && !flipX && DrawDirect(entry, destination, tint)) return;
    // A turned drawing SDL blends (not copies) and turns nearest pixel: turned here the same
    // way, without the two surfaces SDL makes for it every time.
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    if (ownSize && !copy && TurnedRows::Handles(angleDegrees) &&
        SDL_GetTextureScaleMode(t, &scale) == 0 && scale == SDL_ScaleModeNearest &&
        DrawTurned(entry, destination, tint, flipX, angleDegrees))
        return;
    if (target_ == 0) FlushClear();
    SDL_FRect rect{destination.x, destination.y, destination.w, destination.h};
    SDL_RenderCopyExF(renderer_, t, nullptr, &rect, angleDegrees, nullptr,
                      flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void SdlRenderBackend::FillRect(const PixelRect& rect, Color color, BlendMode mode) {
    if (!Finite(rect)) return;
    if (target_ == 0) FlushClear();
    if (directSprites_ && target_ == 0 && mode == BlendMode::kBlend &&
        std::fabs(rect.x) < kFarOff && std::fabs(rect.y) < kFarOff && std::fabs(rect.w) < kFarOff &&
        std::fabs(rect.h) < kFarOff && FillDirect(rect, color))
        return;
    SDL_SetRenderDrawBlendMode(renderer_, ToSdl(mode));
    SDL_SetRenderDrawColor(renderer_, Channel(color.r), Channel(color.g), Channel(color.b),
                           Channel(color.a));
    SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRectF(renderer_, &r);
}

void SdlRenderBackend::MultiplyByLightMap(const LightMapImage& map) {
    if (map.width() <= 0 || map.height() <= 0) return;
    if (target_ == 0) FlushClear();
    if (directLightMap_ && target_ == 0 && MultiplyIntoWindow(map)) return;
    MultiplyWithTexture(map);
}

SDL_Surface* SdlRenderBackend::DirectSurface() {
    // The software renderer draws into the window's surface; what it has queued must land
    // there before the pixels are touched.
    if (!window_ || SDL_RenderFlush(renderer_) != 0) return nullptr;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || SDL_MUSTLOCK(surface) || surface->h != height_ ||
        surface->w < viewportX_ + width_)
        return nullptr;
    // Both keep blue, green and red in the three low bytes.
    const Uint32 format = surface->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return nullptr;
    return surface;
}

bool SdlRenderBackend::DrawDirect(const Texture& texture, const PixelRect& destination,
                                  Color tint) {
    const ByteTint bytes{Channel(tint.r), Channel(tint.g), Channel(tint.b), Channel(tint.a)};
    const bool copy =
        texture.opaque && bytes.a == 255 && bytes.r == 255 && bytes.g == 255 && bytes.b == 255;
    // Where SDL would put it: truncated, moved into the column, clipped to it.
    const int left = static_cast<int>(destination.x) + viewportX_;
    const int top = static_cast<int>(destination.y);
    // A solid drawing over the whole screen (the sky) hides the clear under it: 8 MB of
    // writes a frame at 1080x1920 saved. With a column the sides still need it.
    if (clearPending_ && copy && !columnActive_ && left <= 0 && top <= 0 &&
        left + texture.width >= width_ && top + texture.height >= height_)
        clearPending_ = false;
    FlushClear();
    SDL_Surface* surface = DirectSurface();
    if (!surface) return false;
    const int x0 = std::max(left, viewportX_);
    const int x1 = std::min(left + texture.width, viewportX_ + width_);
    const int y0 = std::max(top, 0);
    const int y1 = std::min(top + texture.height, height_);
    if (x0 >= x1 || y0 >= y1 || bytes.a == 0) return true;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture.texture, nullptr, &pixels, &pitch) != 0) return false;
    for (int y = y0; y < y1; ++y) {
        // A see-through pixel leaves the one under it, tinted or not: only the row's seen
        // span is drawn.
        const RowSpan span = texture.spans[static_cast<size_t>(y - top)];
        const int from = std::max(x0, left + span.begin);
        const int to = std::min(x1, left + span.end);
        if (from >= to) continue;
        const auto* source =
            reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(pixels) +
                                              static_cast<ptrdiff_t>(y - top) * pitch) +
            (from - left);
        auto* onto = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(surface->pixels) +
                                                 static_cast<ptrdiff_t>(y) * surface->pitch) +
                     from;
        if (copy)
            CopyRow(onto, source, to - from, texture.order);
        else
            BlendRow(onto, source, to - from, bytes, texture.order);
    }
    SDL_UnlockTexture(texture.texture);
    return true;
}

bool SdlRenderBackend::FillDirect(const PixelRect& rect, Color color) {
    SDL_Surface* surface = DirectSurface();
    if (!surface) return false;
    // Where SDL would fill: truncated, at least a pixel each way, moved into the column,
    // clipped to it.
    const int left = static_cast<int>(rect.x) + viewportX_;
    const int top = static_cast<int>(rect.y);
    const int x0 = std::max(left, viewportX_);
    const int x1 = std::min(left + std::max(static_cast<int>(rect.w), 1), viewportX_ + width_);
    const int y0 = std::max(top, 0);
    const int y1 = std::min(top + std::max(static_cast<int>(rect.h), 1), height_);
    const ByteTint colour{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    const bool keepsAlpha = surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    for (int y = y0; y < y1; ++y)
        BlendFillRow(reinterpret_cast<uint32_t*>(static_cast<Uint8*>(surface->pixels) +
                                                 static_cast<ptrdiff_t>(y) * surface->pitch) +
                         x0,
                     std::max(x1 - x0, 0), colour, keepsAlpha);
    return true;
}

bool SdlRenderBackend::DrawTurned(const Texture& texture, const PixelRect& destination, Color tint,
                                  bool flipX, float angleDegrees) {
    const ByteTint bytes{Channel(tint.r), Channel(tint.g), Channel(tint.b), Channel(tint.a)};
    FlushClear();
    SDL_Surface* surface = DirectSurface();
    if (!surface) return false;
    // SDL turns about the middle of the rectangle as given, from its truncated corner.
    const TurnedRows turned(texture.width, texture.height, destination.w / 2.0f,
                            destination.h / 2.0f, angleDegrees, flipX);
    const int left = static_cast<int>(destination.x) + viewportX_ + turned.left();
    const int top = static_cast<int>(destination.y) + turned.top();
    const int x0 = std::max(left, viewportX_);
    const int x1 = std::min(left + turned.width(), viewportX_ + width_);
    const int y0 = std::max(top, 0);
    const int y1 = std::min(top + turned.height(), height_);
    if (x0 >= x1 || y0 >= y1 || bytes.a == 0) return true;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture.texture, nullptr, &pixels, &pitch) != 0) return false;
    turnedRow_.resize(static_cast<size_t>(x1 - x0));
    for (int y = y0; y < y1; ++y) {
        // Outside the drawing the turned picture is see-through: only its span is blended.
        const TurnedRows::Span span =
            turned.Row(y - top, x0 - left, x1 - x0, static_cast<const uint32_t*>(pixels), pitch / 4,
                       turnedRow_.data());
        auto* onto = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(surface->pixels) +
                                                 static_cast<ptrdiff_t>(y) * surface->pitch) +
                     x0;
        BlendRow(onto + span.first, turnedRow_.data() + span.first, span.end - span.first, bytes,
                 texture.order);
    }
    SDL_UnlockTexture(texture.texture);
    return true;
}

namespace {

// Each of `from`'s pixels k times over, for as many as fit whole into `to`; returns how many
// it wrote.
template <int K>
int SpreadBy(const uint32_t* from, int count, uint32_t* to, int room) {
    const int whole = std::min(count, room / K);
    for (int m = 0; m < whole; ++m)
        for (int i = 0; i < K; ++i) to[m * K + i] = from[m];
    return whole * K;
}

}  // namespace

void SdlRenderBackend::Spread(const uint32_t* mapRow, int mapWidth, int k) {
    const int w = static_cast<int>(lightRow_.size());
    uint32_t* to = lightRow_.data();
    // The map's usual steps spelt out, so that the compiler unrolls them.
    int x = 0;
    switch (k) {
        case 2:
            x = SpreadBy<2>(mapRow, mapWidth, to, w);
            break;
        case 3:
            x = SpreadBy<3>(mapRow, mapWidth, to, w);
            break;
        case 4:
            x = SpreadBy<4>(mapRow, mapWidth, to, w);
            break;
        default:
            for (int m = 0; m < mapWidth && x + k <= w; ++m, x += k)
                std::fill_n(to + x, k, mapRow[m]);
    }
    // A screen edge that ends inside a map pixel takes that pixel (or the map's last).
    for (; x < w; ++x) to[x] = mapRow[std::min(x / k, mapWidth - 1)];
}

bool SdlRenderBackend::MultiplyIntoWindow(const LightMapImage& map) {
    // The software renderer draws into the window's surface; what it has queued must land
    // there before the pixels are touched.
    if (SDL_RenderFlush(renderer_) != 0) return false;
    SDL_Surface* surface = window_ ? SDL_GetWindowSurface(window_) : nullptr;
    if (!surface || surface->w != width_ || surface->h != height_) return false;
    // Both keep red, green and blue where the map has them; the fourth byte is multiplied
    // by the map's 255 and stays as it was.
    const Uint32 format = surface->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;

    const int k = map.downscale();
    const int w = surface->w;
    lightRow_.resize(static_cast<size_t>(w));
    for (int y = 0; y < surface->h; ++y) {
        // One map row spread to screen width, then used for the k screen rows it covers.
        if (y % k == 0) Spread(map.Row(std::min(y / k, map.height() - 1)), map.width(), k);
        MultiplyRow(reinterpret_cast<uint32_t*>(static_cast<Uint8*>(surface->pixels) +
                                                static_cast<ptrdiff_t>(y) * surface->pitch),
                    lightRow_.data(), w);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

void SdlRenderBackend::MultiplyWithTexture(const LightMapImage& map) {
    if (lightTexture_ &&
        (lightTextureWidth_ != map.width() || lightTextureHeight_ != map.height())) {
        SDL_DestroyTexture(lightTexture_);
        lightTexture_ = nullptr;
    }
    if (!lightTexture_) {
        lightTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, map.width(), map.height());
        if (!lightTexture_) {
            LogError(std::string("render: cannot create the light map texture: ") + SDL_GetError());
            return;
        }
        lightTextureWidth_ = map.width();
        lightTextureHeight_ = map.height();
        SDL_SetTextureBlendMode(lightTexture_, SDL_BLENDMODE_MOD);
    }
    SDL_UpdateTexture(lightTexture_, nullptr, map.data(), map.width() * 4);
    const int k = map.downscale();
    SDL_Rect rect{0, 0, map.width() * k, map.height() * k};
    SDL_RenderCopy(renderer_, lightTexture_, nullptr, &rect);
}

void SdlRenderBackend::EndFrame() {
    if (target_ == 0) FlushClear();
    SDL_RenderPresent(renderer_);
}

bool SdlRenderBackend::SaveScreenshot(const std::string& path, std::string* error) {
    if (path.empty()) {
        SetError(error, "no screenshot path given");
        return false;
    }
    TextureId previous = target_;
    SetTarget(0);
    FlushClear();
    ReadOutputSize();
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = shot != nullptr;
    std::string problem;
    if (!ok) problem = std::string("cannot make a surface: ") + SDL_GetError();
    if (ok && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                   shot->pitch) != 0) {
        ok = false;
        problem = std::string("cannot read the screen: ") + SDL_GetError();
    }
    if (ok) {
        // The screen is opaque; a window surface without alpha must not come out see-through.
        for (int y = 0; y < shot->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) +
                                                  static_cast<ptrdiff_t>(y) * shot->pitch);
            for (int x = 0; x < shot->w; ++x) row[x] |= 0xff000000u;
        }
        if (!SavePngFile(shot, path, &problem)) ok = false;
    }
    SDL_FreeSurface(shot);
    SetTarget(previous);
    if (!ok) SetError(error, problem);
    return ok;
}

}  // namespace engine
