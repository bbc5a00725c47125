#pragma once

#include "engine/core/component.h"

namespace game {

// A thunder orb: each one touched charges the thunder-orb jump.
class KennenStar : public engine::ComponentOf<KennenStar> {
  public:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
