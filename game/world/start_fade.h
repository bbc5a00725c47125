#pragma once

#include "engine/core/field_table.h"
#include "engine/core/routine.h"

namespace game {

// The opening cover: a full-screen image that fades out as the scene starts and then goes
// out of the way.
class StartFade : public engine::ComponentWithFields<StartFade> {
  public:
    // How many fade steps have run (one a frame), for the dump.
    int steps = 0;

    static constexpr auto Fields();
    void Start() override;
    uint8_t Phases() const override { return 0; }

  private:
    engine::Routine Fade();
};

constexpr auto StartFade::Fields() {
    using C = StartFade;
    using engine::Shown;
    return std::tuple{
        Shown("steps", &C::steps),
    };
}

}  // namespace game
