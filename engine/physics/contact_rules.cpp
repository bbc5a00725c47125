#include "engine/physics/contact_rules.h"

#include <algorithm>

#include "engine/physics/collider.h"

namespace engine {
namespace {

// How far below a platform's top a body's lowest point may be and still count as standing
// on it: resting shapes sink into each other by about a linear slop.
constexpr float kAboveTolerance = 3 * b2_linearSlop;
// Upward speed, relative to the platform, that counts as jumping up through it. A resting
// contact jitters far below this.
constexpr float kRisingSpeed = 0.05f;
constexpr size_t kExpectedPassing = 16;

const Collider& ColliderOf(b2Fixture& fixture) {
    return *reinterpret_cast<const Collider*>(fixture.GetUserData().pointer);
}

// The shape's extent without Box2D's skin.
b2AABB CoreBounds(b2Fixture& fixture) {
    b2AABB box;
    const b2Shape* shape = fixture.GetShape();
    shape->ComputeAABB(&box, fixture.GetBody()->GetTransform(), 0);
    b2Vec2 skin(shape->m_radius, shape->m_radius);
    box.lowerBound += skin;
    box.upperBound -= skin;
    return box;
}

float Rising(b2Fixture& platform, b2Fixture& other) {
    return other.GetBody()->GetLinearVelocity().y - platform.GetBody()->GetLinearVelocity().y;
}

// How far the body's lowest point is above the platform's top (negative: below it).
float Height(b2Fixture& platform, b2Fixture& other) {
    return CoreBounds(other).lowerBound.y - CoreBounds(platform).upperBound.y;
}

}  // namespace

ContactRules::ContactRules() {
    passing_.reserve(kExpectedPassing);
}

bool ContactRules::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    if (fixtureA->IsSensor() || fixtureB->IsSensor()) return false;
    return b2ContactFilter::ShouldCollide(fixtureA, fixtureB);
}

void ContactRules::PreSolve(b2Contact* contact, const b2Manifold* /*oldManifold*/) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    b2Fixture* platform = ColliderOf(*a).oneWay ? a : (ColliderOf(*b).oneWay ? b : nullptr);
    if (!platform) return;
    b2Fixture* other = platform == a ? b : a;
    float height = Height(*platform, *other);
    float rising = Rising(*platform, *other);
    if (Passing(contact)) {
        // A body stays free of the platform while it passes, so that dipping back a little
        // on the way up does not snap it onto the top; once it has cleared the top and
        // stopped rising it lands, even if it never got far enough away to end the contact.
        if (height < 0 || rising > kRisingSpeed) {
            contact->SetEnabled(false);
            return;
        }
        StopPassing(contact);
    }
    if (height < -kAboveTolerance || rising > kRisingSpeed) {
        passing_.push_back(contact);
        contact->SetEnabled(false);
    }
}

void ContactRules::EndContact(b2Contact* contact) {
    StopPassing(contact);
}

bool ContactRules::Passing(const b2Contact* contact) const {
    return std::find(passing_.begin(), passing_.end(), contact) != passing_.end();
}

void ContactRules::StopPassing(const b2Contact* contact) {
    auto it = std::find(passing_.begin(), passing_.end(), contact);
    if (it == passing_.end()) return;
    *it = passing_.back();
    passing_.pop_back();
}

}  // namespace engine
