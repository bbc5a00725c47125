#pragma once

#include "engine/core/component.h"

namespace game {

// Sits on objects the generator creates: may reveal the star it holds and, with the
// kennen cape, may place a thunder orb beside itself.
class StarGenerator : public engine::ComponentOf<StarGenerator> {
  public:
    void Start() override;
};

}  // namespace game
