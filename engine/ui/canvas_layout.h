#pragma once

#include "engine/core/math.h"
#include "engine/render/render_backend.h"

namespace engine {

// How the 1080 x 1920 reference canvas meets a screen of another size.
enum class CanvasScaleMode {
    // The whole reference canvas, as large as fits, centred; the rest of the screen is
    // left to the world.
    kFit,
    // The same scale, but the canvas grows to the screen's full height on a screen taller
    // than 9:16, so that elements anchored to the top or bottom sit at the real edges of
    // a tall phone. On a wider screen it is the same as kFit.
    kMatchWidth,
};

// Where the reference canvas lands on the screen for one screen size.
struct CanvasLayout {
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;

    float scale = 1;
    Vec2 origin;                                   // screen pixels of its top-left corner
    Vec2 size{kReferenceWidth, kReferenceHeight};  // reference pixels

    static CanvasLayout For(int screenW, int screenH, CanvasScaleMode mode);

    PixelRect ToScreen(const PixelRect& reference) const {
        return {origin.x + reference.x * scale, origin.y + reference.y * scale, reference.w * scale,
                reference.h * scale};
    }
    Vec2 ToReference(Vec2 screen) const {
        return {(screen.x - origin.x) / scale, (screen.y - origin.y) / scale};
    }
};

inline bool Contains(const PixelRect& rect, Vec2 point) {
    return point.x >= rect.x && point.x < rect.x + rect.w && point.y >= rect.y &&
           point.y < rect.y + rect.h;
}

inline Vec2 Centre(const PixelRect& rect) {
    return {rect.x + rect.w / 2, rect.y + rect.h / 2};
}

}  // namespace engine
