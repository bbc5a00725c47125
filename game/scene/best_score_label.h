#pragma once

#include <cstdint>

#include "engine/core/field_table.h"
#include "game/common/partner.h"

namespace game {

class CharacterState;

// The best score on the start screen: the player's `maxScore` in decimal, written only when
// it changes.
class BestScoreLabel : public engine::ComponentWithFields<BestScoreLabel> {
  public:
    static constexpr auto Fields();
    void Start() override;
    void Update() override;

  private:
    Partner<CharacterState> player = nullptr;
    int64_t shown = -1;
};

constexpr auto BestScoreLabel::Fields() {
    using C = BestScoreLabel;
    using engine::Shown;
    return std::tuple{
        Shown("shown", &C::shown),
    };
}

}  // namespace game
