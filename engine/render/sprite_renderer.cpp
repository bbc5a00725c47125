/*
 * Exposes the renderer's fields to a visitor by name, with the colour split into four channels.
 */
#include "engine/render/sprite_renderer.h"

namespace engine {

void SpriteRenderer::Reflect(FieldVisitor& visitor) {
    // Read-only, and an empty name when no sprite is set.
    visitor.ReadOnly("sprite", sprite ? std::string_view(sprite->name) : std::string_view());
    visitor.Field("visible", visible);
    visitor.Field("flipX", flipX);
    visitor.Field("sortingOrder", sortingOrder);
    visitor.Field("color.r", color.r);
    visitor.Field("color.g", color.g);
    visitor.Field("color.b", color.b);
    visitor.Field("color.a", color.a);
}

}  // namespace engine
