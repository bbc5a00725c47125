#pragma once

#include <cmath>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_event.h"

namespace engine {

// A number that is always within 0..1: whatever is written is clamped, NaN becomes 0.
class UnitValue {
  public:
    UnitValue(float value = 0) : value_(Sanitise(value)) {}  // NOLINT: reads as a float
    UnitValue& operator=(float value) {
        value_ = Sanitise(value);
        return *this;
    }
    operator float() const { return value_; }  // NOLINT: reads as a float

    static float Sanitise(float value) { return std::isnan(value) ? 0.0f : Clamp01(value); }

  private:
    float value_;
};

// A horizontal control from 0 (left) to 1 (right): a track, the filled part up to the
// value and a knob, each a sprite (or a plain colour). Dragging the pointer along the
// track sets the value.
class Slider : public ComponentOf<Slider> {
  public:
    // Writing the field is silent; SetValue tells the listeners.
    UnitValue value;
    bool interactable = true;
    UiEvent<float> onValueChanged;

    SpriteRef trackSprite;
    SpriteRef fillSprite;
    SpriteRef knobSprite;
    Color trackColor{0.2f, 0.2f, 0.25f, 1};
    Color fillColor{1, 1, 1, 1};
    Color knobColor{1, 1, 1, 1};
    // Reference pixels; zero makes a square as tall as the track.
    Vec2 knobSize;

    // Clamps, and calls the listeners when the value changed.
    void SetValue(float newValue);
    // The value under a screen x over the slider's screen rectangle.
    static float ValueAt(const PixelRect& rect, float screenX);

    void Draw(const UiDrawContext& context, const PixelRect& rect) const;
    void Reflect(FieldVisitor& visitor) override;
};

}  // namespace engine
