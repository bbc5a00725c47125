#pragma once

#include <box2d/box2d.h>

#include <vector>

namespace engine {

// How Box2D's contacts behave in this game: triggers never make Box2D contacts (the world
// tracks their overlaps itself), and one-way platforms let bodies through from below.
class ContactRules : public b2ContactListener, public b2ContactFilter {
  public:
    ContactRules();

    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void EndContact(b2Contact* contact) override;

  private:
    bool Passing(const b2Contact* contact) const;
    void StopPassing(const b2Contact* contact);

    // Contacts with a one-way platform that a body is passing through: Box2D re-enables
    // every contact at each update, so these are switched off again until they end.
    std::vector<const b2Contact*> passing_;
};

}  // namespace engine
