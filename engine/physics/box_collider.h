#pragma once

#include "engine/physics/collider.h"

namespace engine {

// An axis-aligned box: `size` and `offset` are in the object's frame and grow with its
// world scale.
class BoxCollider : public ComponentOf<BoxCollider, Collider> {
  public:
    Vec2 size{1, 1};

    void Reflect(FieldVisitor& visitor) override;

  protected:
    void BuildShape(Vec2 scale, b2PolygonShape& shape) override;
    bool ShapeStale(Vec2 scale) const override;

  private:
    Vec2 builtSize_{1, 1};
    Vec2 builtOffset_;
    Vec2 builtScale_;
    // Whether all three were numbers (no NaN).
    bool builtNumbers_ = true;
};

}  // namespace engine
