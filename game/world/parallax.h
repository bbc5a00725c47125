#pragma once

#include "engine/core/component.h"
#include "game/common/engine_types.h"

namespace game {

// A backdrop layer that follows a fraction of the camera's climb, so it seems far away.
class Parallax : public engine::ComponentOf<Parallax> {
  public:
    float startpos = 0;
    ObjectRef cam;
    float parallaxEffect = 0.5f;
    // The camera height at which every layer stands where the scene placed it.
    static constexpr float kReferenceHeight = 2.8f;

    void Start() override;
    void Update() override;
};

}  // namespace game
