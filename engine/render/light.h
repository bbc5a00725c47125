#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// The world light sets how lit the whole scene is (1: full daylight, 0: the night floor);
// a point light adds a soft pool around its object that grows with its intensity.
class Light : public ComponentOf<Light> {
  public:
    enum Kind { kWorld, kPoint };

    Kind kind = kPoint;
    float intensity = 1;
    float range = 2;  // world units: the pool's radius at intensity 1
    Color color{1, 1, 1, 1};

    void Reflect(FieldVisitor& visitor) override;
};

}  // namespace engine
