#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace engine {

// Draws a sprite centred on its object's world position, sprite size x lossyScale x
// drawScale. Back to front: lower sortingOrder first, then larger world z (further back),
// then creation order.
class SpriteRenderer : public ComponentOf<SpriteRenderer> {
  public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(SpriteRef s) : sprite(std::move(s)) {}

    SpriteRef sprite;
    Color color{1, 1, 1, 1};
    bool flipX = false;
    int sortingOrder = 0;
    bool visible = true;
    // Written by the animator's transform curves, on top of the transform.
    Vec2 drawScale{1, 1};
    float drawAngle = 0;
    // A presentation scale on top of drawScale, about the drawing's bottom edge so that a
    // squash stays on its feet. The game's feedback writes it; the animator leaves it be.
    Vec2 effectScale{1, 1};

    void Reflect(FieldVisitor& visitor) override;
};

}  // namespace engine
