#pragma once

#include <box2d/box2d.h>

#include "engine/core/block_pool.h"
#include "engine/core/math.h"

namespace engine {

class GameObject;
class Rigidbody;

// The physics world's record of one Box2D body: the body of a Rigidbody, or the implicit
// static body of an object that has colliders but no Rigidbody.
struct PhysicsBody {
    static void* operator new(std::size_t size) { return PoolAllocate(size); }
    static void operator delete(void* block, std::size_t size) { PoolRelease(block, size); }

    GameObject* object = nullptr;
    Rigidbody* rigidbody = nullptr;
    b2Body* body = nullptr;
    int colliderCount = 0;
    // Where the object's transform was when the body and the transform last agreed, and
    // where the body was then: a difference on either side says who moved.
    Vec2 syncedTransform;
    b2Vec2 syncedBody{0, 0};
    float syncedAngle = 0;
    // The mass the fixture densities were last sized for.
    float appliedMass = 0;
    // An implicit body's place, which the triggers the sweep keeps stand on: its Box2D
    // transform, or where that would be (bodyBehind) while the body has no fixtures and the
    // world spares Box2D the move.
    b2Transform placement;
    bool bodyBehind = false;
    // MovePosition: the velocity the body had before the move was turned into one.
    b2Vec2 velocityBeforeMove{0, 0};
    bool moving = false;
};

}  // namespace engine
