/*
 * Shows a light's kind as read-only text, beside its intensity and range.
 */
#include "engine/render/light.h"

namespace engine {

void Light::Reflect(FieldVisitor& visitor) {
    visitor.ReadOnly("kind", kind == kWorld ? "world" : "point");
    visitor.Field("intensity", intensity);
    visitor.Field("range", range);
}

}  // namespace engine
