#pragma once

#include "engine/core/field_table.h"
#include "game/common/engine_types.h"
#include "game/common/field_types.h"

namespace game {

// The local advertising provider's pictures: the banner strip at the bottom of the screen
// and the full-screen advertisement card with its countdown. Once a frame it advances the
// provider, whose events then reach their handlers on this thread.
class AdScreens : public engine::ComponentWithFields<AdScreens> {
  public:
    ObjectRef banner;
    ObjectRef card;
    LabelRef countdown;
    LabelRef message;

    void Update() override;
    uint8_t Phases() const override { return kUpdatePhase; }
    static constexpr auto Fields();

  private:
    int lastShown = 0;
};

constexpr auto AdScreens::Fields() {
    using S = AdScreens;
    using engine::Reference, engine::Shown;
    return std::tuple{
        Reference("banner", &S::banner),       Reference("card", &S::card),
        Reference("countdown", &S::countdown), Reference("message", &S::message),
        Shown("lastShown", &S::lastShown),
    };
}

}  // namespace game
