#pragma once

#include "engine/core/field_table.h"
#include "game/common/engine_types.h"

namespace game {

// A backdrop layer that follows a fraction of the camera's climb, so it seems far away. It
// stands where the scene placed it while the camera is at the fixed reference height.
class Parallax : public engine::ComponentWithFields<Parallax> {
  public:
    float startpos = 0;
    ObjectRef cam;
    float parallaxEffect = 0.5f;

    static constexpr auto Fields();
    void Start() override;
    void Update() override;
};

constexpr auto Parallax::Fields() {
    using C = Parallax;
    using engine::Field, engine::Reference;
    return std::tuple{
        Field("startpos", &C::startpos),
        Reference("cam", &C::cam),
        Field("parallaxEffect", &C::parallaxEffect),
    };
}

}  // namespace game
