#pragma once

#include "engine/core/component.h"
#include "game/common/engine_types.h"

namespace game {

// A platform that wakes when the character comes near and then slides across the column.
class MobilePlatform : public engine::ComponentOf<MobilePlatform> {
  public:
    int speed = 0;
    int coorX = 0;
    bool nop = true;
    bool right = false;
    bool left = false;
    ObjectRef player;

    // Tuning (scene values): where it turns and how near the character wakes it.
    float bound = 1.75f;
    float wakeDistance = 6;

    void Start() override;
    void Update() override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
