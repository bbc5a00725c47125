/*
 * Ties a collider to its scene's PhysicsWorld: Awake registers it, OnRemove takes it out, and
 * world_ is set only in between.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

// The world, body and fixture pointers stay null, so two colliders never share one fixture; the
// material is shared.
Collider::Collider(const Collider& other)
    : Component(other),
      offset(other.offset),
      isTrigger(other.isTrigger),
      sharedMaterial(other.sharedMaterial),
      oneWay(other.oneWay) {}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject().GetComponent<Rigidbody>();
}

void Collider::SetEnabled(bool value) {
    enabled = value;
    // Before Awake or after OnRemove only the flag changes.
    if (world_) world_->ApplyCollider(*this);
}

void Collider::Awake() {
    world_ = &scene().System<PhysicsWorld>();
    world_->AddCollider(*this);
}

void Collider::OnRemove() {
    if (world_) world_->RemoveCollider(*this);
    world_ = nullptr;
}

void Collider::Reflect(FieldVisitor& visitor) {
    visitor.Field("enabled", enabled);
    visitor.Field("isTrigger", isTrigger);
    visitor.Field("oneWay", oneWay);
    visitor.Field("offset.x", offset.x);
    visitor.Field("offset.y", offset.y);
}

}  // namespace engine
