#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui_draw.h"

namespace engine {

// A picture filling its element's rectangle; without a sprite, a plain coloured panel.
class Image : public ComponentOf<Image> {
  public:
    SpriteRef sprite;
    // Alpha may be held above 1 (a fade that overshoots); it draws as opaque.
    Color color;
    bool preserveAspect = false;
    // Drawn twice over itself: a glass panel drawn at 93 % is then 99.5 % opaque, and what
    // lies behind it no longer shows through.
    bool solid = false;

    void Draw(const UiDrawContext& context, const PixelRect& rect) const;
    void Reflect(FieldVisitor& visitor) override;
};

}  // namespace engine
