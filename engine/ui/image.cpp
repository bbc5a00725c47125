/*
 * Draws an element's sprite or plain fill and exposes its colour and aspect setting to a field
 * visitor.
 */
#include "engine/ui/image.h"

namespace engine {

void Image::Draw(const UiDrawContext& context, const PixelRect& rect) const {
    DrawSpriteOrFill(context, sprite.get(), rect, color, preserveAspect);
    if (solid) DrawSpriteOrFill(context, sprite.get(), rect, color, preserveAspect);
}

void Image::Reflect(FieldVisitor& visitor) {
    // Shown by name and read-only; without a sprite the name is empty.
    visitor.ReadOnly("sprite", sprite ? std::string_view(sprite->name) : std::string_view());
    visitor.Field("color.r", color.r);
    visitor.Field("color.g", color.g);
    visitor.Field("color.b", color.b);
    visitor.Field("color.a", color.a);
    visitor.Field("preserveAspect", preserveAspect);
}

}  // namespace engine
