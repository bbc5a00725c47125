#pragma once

#include "engine/core/component.h"

namespace game {

// A planet of the backdrop: placed and sized at random, it drifts with the camera's climb
// more slowly than the column (parallax).
class Planets : public engine::ComponentOf<Planets> {
  public:
    float minX = -2.75f;
    float maxX = 2.6f;
    float minSize = 0.1f;
    float maxSize = 0.35f;

    void Start() override;
    void Update() override;

  private:
    float x = 0;
    float startPos = 0;
    float camStartPos = 0;
};

}  // namespace game
