#pragma once

#include "engine/core/field_table.h"

namespace game {

// The bright rim high contrast puts round a platform's standing slab. It moves with its
// platform, crumbles with it (the platform's own shake, squash and darkening) and shows
// only while high contrast is on.
class ContrastRim : public engine::ComponentWithFields<ContrastRim> {
  public:
    static constexpr auto Fields() { return std::tuple{}; }
    void Update() override;
};

}  // namespace game
