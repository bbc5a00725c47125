#pragma once

#include "engine/core/math.h"
#include "engine/render/render_backend.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteCache;

// What a widget needs to draw itself.
struct UiDrawContext {
    RenderBackend& backend;
    SpriteCache& sprites;
    float scale;  // screen pixels per reference pixel
};

// Colours are held as the scene set them (alpha may be above 1); drawing clamps them.
Color Drawable(Color color);
Color Multiply(Color a, Color b);

// A sprite stretched over the rectangle, or kept to its proportions and centred in it.
// Without a sprite the rectangle is filled with the colour, as a plain panel.
void DrawSpriteOrFill(const UiDrawContext& context, const Sprite* sprite, const PixelRect& rect,
                      Color color, bool preserveAspect);

}  // namespace engine
