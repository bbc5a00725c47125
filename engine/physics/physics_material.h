#pragma once

#include <string>

namespace engine {

// Surface settings shared by every collider that points at the same material. Box2D mixes
// the frictions of two touching surfaces by their geometric mean, so a zero-friction
// material makes ice whatever it touches.
struct PhysicsMaterial {
    std::string name;
    float friction = 0.4f;
    float bounciness = 0;
};

}  // namespace engine
