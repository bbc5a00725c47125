/*
 * Gives a game object a Box2D body and forwards motion requests to it. Until
 * PhysicsWorld::AddRigidbody sets body_, velocities and forces collect in pending fields, and the
 * world hands them over when it makes the body. Afterwards calls reach the body directly, except
 * position moves, which wait for the next physics step. Removal clears body_ again, so the getters
 * fall back to the pending values.
 */
#include "engine/physics/rigidbody.h"

#include <box2d/box2d.h>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

const char* BodyTypeName(BodyType type) {
    switch (type) {
        case BodyType::kDynamic:
            return "Dynamic";
        case BodyType::kKinematic:
            return "Kinematic";
        case BodyType::kStatic:
            return "Static";
    }
    return "?";
}

}  // namespace

// The body, its record and any pending force or move are not copied: the copy gets its own body in
// Awake.
Rigidbody::Rigidbody(const Rigidbody& other)
    : ComponentOf<Rigidbody>(other),
      type(other.type),
      mass(other.mass),
      gravityScale(other.gravityScale),
      freezeRotation(other.freezeRotation),
      linearDamping(other.linearDamping),
      pendingVelocity_(other.pendingVelocity_),
      pendingAngularVelocity_(other.pendingAngularVelocity_) {}

void Rigidbody::Awake() {
    world_ = &scene().System<PhysicsWorld>();
    world_->AddRigidbody(*this);
}

void Rigidbody::OnRemove() {
    if (world_) world_->RemoveRigidbody(*this);
    world_ = nullptr;
}

// Public fields may have changed since the last step. Setters call this first so that Box2D acts
// on the current type and mass; a body still static would ignore a velocity.
void Rigidbody::Refresh() {
    if (record_) world_->ApplySettings(*record_);
}

Vec2 Rigidbody::velocity() const {
    return body_ ? FromB2(body_->GetLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(Vec2 velocity) {
    if (!body_) {
        pendingVelocity_ = velocity;
        return;
    }
    Refresh();
    body_->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(float velocity) {
    if (!body_) {
        pendingAngularVelocity_ = velocity;
        return;
    }
    Refresh();
    body_->SetAngularVelocity(velocity);
}

void Rigidbody::AddForce(Vec2 force) {
    if (!body_) {
        pendingForce_ = pendingForce_ + force;
        return;
    }
    Refresh();
    body_->ApplyForceToCenter(ToB2(force), true);
}

// Without a body the impulse becomes a velocity change: 6 on a mass of 2 adds 3. A non-dynamic
// type or a mass of zero or less drops it.
void Rigidbody::AddImpulse(Vec2 impulse) {
    if (!body_) {
        if (type == kDynamic && mass > 0)
            pendingVelocity_ = pendingVelocity_ + impulse * (1 / mass);
        return;
    }
    Refresh();
    body_->ApplyLinearImpulseToCenter(ToB2(impulse), true);
}

void Rigidbody::SetGravityScale(float scale) {
    gravityScale = scale;
    if (!body_) return;
    body_->SetGravityScale(scale);
    body_->SetAwake(true);
}

void Rigidbody::MovePosition(Vec2 position) {
    if (!body_) {
        Vec3 current = transform().position();
        transform().SetPosition({position.x, position.y, current.z});
        return;
    }
    // StartMoves turns the target into a velocity for one step, 0.5 units in 0.02 s giving 25, and
    // EndMoves restores the earlier one. A second call before that step replaces the target.
    moveTarget_ = position;
    movePending_ = true;
}

// The motion is read into locals and handed to the body only when `set` changed it.
void Rigidbody::Reflect(FieldVisitor& visitor) {
    visitor.ReadOnly("body", BodyTypeName(type));
    const Vec2 moving = velocity();
    Vec2 wanted = moving;
    visitor.Field("velocity.x", wanted.x);
    visitor.Field("velocity.y", wanted.y);
    // Setting a non-zero velocity wakes a sleeping body, so merely visiting the fields must not
    // write it back.
    if (wanted.x != moving.x || wanted.y != moving.y) SetVelocity(wanted);
    const float spin = angularVelocity();
    float wantedSpin = spin;
    visitor.Field("angularVelocity", wantedSpin);
    if (wantedSpin != spin) SetAngularVelocity(wantedSpin);
    float wantedGravity = gravityScale;
    visitor.Field("gravityScale", wantedGravity);
    if (wantedGravity != gravityScale) SetGravityScale(wantedGravity);
}

}  // namespace engine
