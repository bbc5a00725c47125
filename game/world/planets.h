#pragma once

#include "engine/core/field_table.h"
#include "game/world/world_tuning.h"

namespace game {

// A planet of the backdrop: placed and sized at random, it drifts with the camera's climb
// more slowly than the column (parallax).
class Planets : public engine::ComponentWithFields<Planets> {
  public:
    float minX = tuning::kPlanetMinX;
    float maxX = tuning::kPlanetMaxX;
    float minSize = tuning::kPlanetMinSize;
    float maxSize = tuning::kPlanetMaxSize;
    float parallaxEffect = tuning::kPlanetParallax;
    float startPos = 0;
    float camStartPos = 0;

    static constexpr auto Fields();
    void Awake() override;
    void Start() override;
    void Update() override;
};

constexpr auto Planets::Fields() {
    using C = Planets;
    using engine::Field, engine::Shown;
    return std::tuple{
        Field("minX", &C::minX),
        Field("maxX", &C::maxX),
        Field("minSize", &C::minSize),
        Field("maxSize", &C::maxSize),
        Field("parallaxEffect", &C::parallaxEffect),
        Shown("startPos", &C::startPos),
        Shown("camStartPos", &C::camStartPos),
    };
}

}  // namespace game
