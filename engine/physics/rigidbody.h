#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Body;

namespace engine {

class PhysicsWorld;
struct PhysicsBody;

enum class BodyType { kDynamic, kKinematic, kStatic };

// Puts the object under the physics world: dynamic bodies are moved by forces and contacts
// and write their position back to the transform; kinematic and static ones follow the
// transform. The body is made in Awake, so a copy of a template has one at once; the
// settings below may be changed at any time and are applied at the next step (or at the
// next call that depends on them).
class Rigidbody : public ComponentOf<Rigidbody> {
  public:
    using enum BodyType;

    Rigidbody() = default;
    // Copies the settings and any velocity given before Awake, never the body.
    Rigidbody(const Rigidbody& other);

    BodyType type = kDynamic;
    // The body's mass whatever the size of its colliders.
    float mass = 1;
    float gravityScale = 1;
    bool freezeRotation = true;
    float linearDamping = 0;

    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    float angularVelocity() const;
    void SetAngularVelocity(float velocity);
    // A force acting for the coming physics step only.
    void AddForce(Vec2 force);
    // Changes the velocity by impulse / mass at once.
    void AddImpulse(Vec2 impulse);
    void SetGravityScale(float scale);
    // Moves the body to `position` during the next physics step, sweeping through what is
    // in between instead of jumping.
    void MovePosition(Vec2 position);

    void Awake() override;
    void OnRemove() override;
    void Reflect(FieldVisitor& visitor) override;

  private:
    friend class PhysicsWorld;
    // Applies changed settings to the body now.
    void Refresh();

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    PhysicsBody* record_ = nullptr;
    // What was asked of the body before it existed.
    Vec2 pendingVelocity_;
    float pendingAngularVelocity_ = 0;
    Vec2 pendingForce_;
    Vec2 moveTarget_;
    bool movePending_ = false;
};

}  // namespace engine
