/*
 * Draws a sprite, or a flat fill without one, by clamping the colour, dropping rectangles it
 * cannot use, and asking the sprite cache for a texture of the final pixel size.
 */
#include "engine/ui/ui_draw.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite_cache.h"

namespace engine {

Color Drawable(Color c) {
    return {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), Clamp01(c.a)};
}

Color Multiply(Color a, Color b) {
    // Left unclamped: an alpha of 2 halved by a tint still gives 1.
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

void DrawSpriteOrFill(const UiDrawContext& context, const Sprite* sprite, const PixelRect& rect,
                      Color color, bool preserveAspect) {
    Color tint = Drawable(color);
    // Written so that a NaN size draws nothing too.
    if (!(tint.a > 0 && rect.w > 0 && rect.h > 0 && rect.w < 1e6f && rect.h < 1e6f)) return;
    if (!sprite) {
        context.backend.FillRect(rect, tint, BlendMode::kBlend);
        return;
    }
    PixelRect target = rect;
    if (preserveAspect && sprite->size.x > 0 && sprite->size.y > 0) {
        // The smaller ratio fits both sides: a 200 x 100 sprite in a 100 x 100 rectangle gets 0.5,
        // becoming 100 x 50, set 25 down.
        float fit = std::min(rect.w / sprite->size.x, rect.h / sprite->size.y);
        target.w = sprite->size.x * fit;
        target.h = sprite->size.y * fit;
        target.x = rect.x + (rect.w - target.w) / 2;
        target.y = rect.y + (rect.h - target.h) / 2;
    }
    int pixelW = std::max(1, static_cast<int>(std::lround(target.w)));
    int pixelH = std::max(1, static_cast<int>(std::lround(target.h)));
    TextureId texture = context.sprites.Get(context.backend, *sprite, pixelW, pixelH);
    if (texture) context.backend.DrawTexture(texture, target, tint, false, 0);
}

}  // namespace engine
