#pragma once

#include "engine/core/field_table.h"
#include "game/common/engine_types.h"
#include "game/world/world_tuning.h"

namespace game {

// A platform that wakes when the character comes near and then slides across the column.
class MobilePlatform : public engine::ComponentWithFields<MobilePlatform> {
  public:
    int speed = 0;
    int coorX = 0;
    bool nop = true;
    bool right = false;
    bool left = false;
    ObjectRef player;

    // Tuning (scene values): where it turns and how near the character wakes it.
    float bound = tuning::kMobileBound;
    float wakeDistance = tuning::kMobileWakeDistance;

    static constexpr auto Fields();
    void Start() override;
    void Update() override;
    void OnTriggerExit(engine::Collider& other) override;
};

constexpr auto MobilePlatform::Fields() {
    using C = MobilePlatform;
    using engine::Field, engine::Reference;
    return std::tuple{
        Field("speed", &C::speed), Field("coorX", &C::coorX),
        Field("nop", &C::nop),     Field("right", &C::right),
        Field("left", &C::left),   Reference("player", &C::player),
        Field("bound", &C::bound), Field("wakeDistance", &C::wakeDistance),
    };
}

}  // namespace game
