#pragma once

#include <cstdint>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"

namespace engine {

// A collider's shape where it stands: its fixture's, or the one a trigger kept out of Box2D
// holds, on its body's transform; with the box b2Shape::ComputeAABB gives it there.
struct PlacedShape {
    const b2Shape* shape;
    const b2Transform* at;
    b2AABB box;
};

// Finds which trigger colliders overlap which other colliders after a physics step and
// reports the changes since the last step: exits first, then enters, each sorted by the
// objects' creation order so that a replay makes the same calls in the same order. Every
// component of both objects hears about a pair; a callback may remove objects, switch
// colliders off or make new ones without upsetting the pass.
class TriggerTracker {
  public:
    TriggerTracker();
    // Tells the coming sweep whether the collider takes part in it: asked of every collider
    // before each step, once its fixture is up to date. One on a hidden body cannot: a
    // hidden body is out of the broad phase.
    void Offer(Collider& collider, bool bodyShown) {
        collider.sweepable_ = bodyShown && collider.enabled && collider.built() &&
                              !collider.gameObject().removalPending();
        if (collider.sweepable_ && !collider.inSweep_) Join(collider);
    }
    // Finds this step's overlaps among the colliders offered and reports the changes.
    void Update();
    // Drops the collider's pairs without callbacks (it is leaving the scene).
    void Forget(Collider& collider);

  private:
    struct Pair {
        Collider* first;  // on the object created first
        Collider* second;
        uint64_t firstSerial;
        uint64_t secondSerial;
        uint64_t firstId;
        uint64_t secondId;
    };
    static bool Before(const Pair& a, const Pair& b);
    static Pair MakePair(Collider& a, Collider& b);
    static bool Eligible(const Collider& collider);
    static PlacedShape PlacedOf(const Collider& collider);
    // A collider that can take part in an overlap, with its box in the broad phase.
    struct Shape {
        Collider* collider;
        b2AABB box;
        bool trigger;
    };

    void Join(Collider& collider);
    static const b2AABB& BoxOf(Collider& collider);
    void Find();
    void Diff();
    void Dispatch();

    std::vector<Pair> touching_;
    std::vector<Pair> found_;
    std::vector<Pair> exits_;
    std::vector<Pair> enters_;
    // The colliders of the last sweep, in its order (bottom to top).
    std::vector<Shape> shapes_;
};

}  // namespace engine
