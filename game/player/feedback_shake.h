#pragma once

#include "engine/core/field_table.h"
#include "game/common/partner.h"

namespace engine {
class Camera;
}  // namespace engine

namespace game {

// A short jolt of the picture for the thunder jump and the journey launch. It moves only
// what is drawn (the main camera's shake offset), never the camera the game reads, and
// stays still when the player asked for reduced motion.
class CameraShake : public engine::ComponentWithFields<CameraShake> {
  public:
    // Starts a shake of this many world units that dies away over `seconds`; a stronger
    // shake already under way is not cut short.
    void Shake(float amplitude, float seconds);

    void Start() override;
    void Update() override;
    bool Dumped() const override { return true; }
    static constexpr auto Fields();

    float offsetX() const { return offsetX_; }
    float offsetY() const { return offsetY_; }

  private:
    void Apply();

    Partner<engine::Camera> view = nullptr;
    float amplitude_ = 0;
    float seconds_ = 0;
    float age_ = 0;
    float offsetX_ = 0;
    float offsetY_ = 0;
    int shakes_ = 0;
};

constexpr auto CameraShake::Fields() {
    using C = CameraShake;
    using engine::Shown;
    return std::tuple{
        Shown("amplitude", &C::amplitude_),
        Shown("seconds", &C::seconds_),
        Shown("age", &C::age_),
        Shown("offset.x", &C::offsetX_),
        Shown("offset.y", &C::offsetY_),
        Shown("shakes", &C::shakes_),
    };
}

}  // namespace game
