#pragma once

#include <box2d/b2_polygon_shape.h>

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_material.h"

class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct PhysicsBody;

// A shape on an object that bodies collide with, or (isTrigger) that reports overlaps
// through OnTriggerEnter/OnTriggerExit. It belongs to the Rigidbody on the same object; an
// object without one is given a static body that follows its transform. Its layer and tag
// are the object's. `enabled` is picked up at the next physics step; SetEnabled applies at
// once.
class Collider : public Component {
  public:
    Collider() = default;
    // Copies the settings only: a copy gets its own fixture when it wakes up.
    Collider(const Collider& other);

    Vec2 offset;
    bool isTrigger = false;
    std::shared_ptr<PhysicsMaterial> sharedMaterial;
    // A platform that bodies pass up through from below and stand on from above.
    bool oneWay = false;

    Rigidbody* attachedRigidbody() const;
    void SetEnabled(bool value);

    void Awake() override;
    void OnRemove() override;
    void Reflect(FieldVisitor& visitor) override;

  protected:
    // The fixture's shape in the body's frame for the object's world scale (never
    // negative: a flipped object keeps its box).
    virtual void BuildShape(Vec2 scale, b2PolygonShape& shape) = 0;
    // Whether BuildShape would now give another shape than it gave last time.
    virtual bool ShapeStale(Vec2 scale) const = 0;

  private:
    friend class PhysicsWorld;
    friend class TriggerTracker;
    friend class ContactRules;

    // Whether the collider has its shape now: a fixture in Box2D or, for a trigger on a
    // static body, the shape the engine's own trigger sweep reads.
    bool built() const { return fixture_ || swept_; }

    PhysicsWorld* world_ = nullptr;
    PhysicsBody* body_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    // A trigger on a static body stays out of Box2D: nothing there collides with it, and
    // each one in Box2D's tree was moved there every step its object moved. Its shape is
    // kept here, in the body's frame, like a fixture's.
    bool swept_ = false;
    b2PolygonShape sweptShape_;
    // Its box where its body stood when the sweep last worked it out (a NaN place: never).
    b2AABB sweptBox_;
    b2Transform sweptBoxAt_;
    // Whether the trigger sweep holds it among last step's shapes, and whether it takes part
    // in this step's.
    bool inSweep_ = false;
    bool sweepable_ = false;
    // Registration order: breaks ties between the colliders of one object.
    uint64_t id_ = 0;
    bool builtTrigger_ = false;
    float builtFriction_ = 0;
    float builtBounciness_ = 0;
};

}  // namespace engine
