#pragma once

#include "engine/core/field_table.h"
#include "game/common/engine_types.h"
#include "game/common/field_types.h"

namespace game {

// The band at the foot of the screen that a replay brings: what is being watched and,
// at its end, how it went, beside the control that leaves it. It has the screen's bottom
// edge to itself, under the run's controls and the final death screen's buttons.
class ReplayStrip : public engine::ComponentWithFields<ReplayStrip> {
  public:
    ObjectRef screen;
    LabelRef banner;
    ButtonRef skip;

    uint8_t Phases() const override { return 0; }
    static constexpr auto Fields();
};

constexpr auto ReplayStrip::Fields() {
    using S = ReplayStrip;
    using engine::Reference;
    return std::tuple{
        Reference("screen", &S::screen),
        Reference("banner", &S::banner),
        Reference("skip", &S::skip),
    };
}

}  // namespace game
