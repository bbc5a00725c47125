#pragma once

#include "engine/core/field_table.h"
#include "game/common/engine_types.h"

namespace game {

// Sits on objects the generator creates: may reveal the star it holds and, with the
// kennen cape, may place a thunder orb beside itself.
class StarGenerator : public engine::ComponentWithFields<StarGenerator> {
  public:
    // Named slot, filled by the scene builder: the first child, the hidden star it holds.
    ObjectRef star;

    static constexpr auto Fields();
    void Start() override;
};

constexpr auto StarGenerator::Fields() {
    using C = StarGenerator;
    using engine::Reference;
    return std::tuple{
        Reference("star", &C::star),
    };
}

}  // namespace game
