#pragma once

#include "engine/core/component.h"
#include "game/common/engine_types.h"

namespace game {

// Sits on objects the generator creates: may reveal the star it holds and, with the
// kennen cape, may place a thunder orb beside itself.
class StarGenerator : public engine::ComponentOf<StarGenerator> {
  public:
    // Named slot, filled by the scene builder: the first child, the hidden star it holds.
    ObjectRef star;
    void RemapRefs(const engine::CloneMap& map) override;

    void Start() override;
};

}  // namespace game
