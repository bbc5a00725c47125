#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/common/cape.h"
#include "game/common/engine_types.h"
#include "game/common/partner.h"

namespace game {

class PlayerController;

// A platform that crumbles shortly after the character first stands on it.
class BrokenPlatform : public engine::ComponentOf<BrokenPlatform> {
  public:
    // Break animation per cape, in Cape order.
    std::array<AnimationSetRef, kCapeCount> animations;

    // Asked by the character's ground check every physics step it stands here.
    void BreakPlatform();

    void Start() override;

  private:
    engine::Routine BreakPlat();

    Partner<PlayerController> player = nullptr;
};

}  // namespace game
