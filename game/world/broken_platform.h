#pragma once

#include <array>
#include <string_view>

#include "engine/core/field_table.h"
#include "engine/core/routine.h"
#include "game/common/cape.h"
#include "game/common/field_types.h"
#include "game/common/partner.h"

namespace game {

class CharacterState;

// The field of the break animations, as the field table lists it: each cape's set is shown
// as "animations[<cape>]" wherever an animator plays it.
inline constexpr std::string_view kBreakAnimationsField = "animations";

// A platform that crumbles shortly after the character first stands on it.
class BrokenPlatform : public engine::ComponentWithFields<BrokenPlatform> {
  public:
    // Break animation per cape, in Cape order.
    std::array<AnimationSetRef, kCapeCount> animations;

    // Asked by the character's ground check every physics step it stands here.
    void BreakPlatform();

    static constexpr auto Fields();
    void Start() override;

  private:
    engine::Routine BreakPlat();

    Partner<CharacterState> player = nullptr;
};

constexpr auto BrokenPlatform::Fields() {
    using C = BrokenPlatform;
    using engine::Asset;
    return std::tuple{
        Asset(kBreakAnimationsField, &C::animations),
    };
}

}  // namespace game
