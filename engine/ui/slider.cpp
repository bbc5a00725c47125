#include "engine/ui/slider.h"

namespace engine {
namespace {

// The same grey as a disabled button, so every control reads as out of play alike.
constexpr Color kDisabledTint{0.45f, 0.45f, 0.45f, 0.5f};

}  // namespace

void Slider::SetValue(float newValue) {
    float clamped = UnitValue::Sanitise(newValue);
    if (clamped == static_cast<float>(value)) return;
    value = clamped;
    onValueChanged.Invoke(clamped);
}

float Slider::ValueAt(const PixelRect& rect, float screenX) {
    if (rect.w <= 0) return 0;
    return UnitValue::Sanitise((screenX - rect.x) / rect.w);
}

void Slider::Draw(const UiDrawContext& context, const PixelRect& rect) const {
    Color tint = interactable ? Color{} : kDisabledTint;
    float v = value;
    DrawSpriteOrFill(context, trackSprite.get(), rect, Multiply(trackColor, tint), false);
    if (v > 0) {
        PixelRect fill{rect.x, rect.y, rect.w * v, rect.h};
        DrawSpriteOrFill(context, fillSprite.get(), fill, Multiply(fillColor, tint), false);
    }
    float knobW = knobSize.x > 0 ? knobSize.x * context.scale : rect.h;
    float knobH = knobSize.y > 0 ? knobSize.y * context.scale : rect.h;
    PixelRect knob{rect.x + rect.w * v - knobW / 2, rect.y + (rect.h - knobH) / 2, knobW, knobH};
    DrawSpriteOrFill(context, knobSprite.get(), knob, Multiply(knobColor, tint), true);
}

void Slider::Reflect(FieldVisitor& visitor) {
    // Goes through SetValue so that a value set from outside is clamped and heard.
    float v = value;
    visitor.Field("value", v);
    if (v != static_cast<float>(value)) SetValue(v);
    visitor.Field("interactable", interactable);
}

}  // namespace engine
