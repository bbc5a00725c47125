#include "engine/physics/trigger_tracker.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace engine {
namespace {

constexpr size_t kExpectedPairs = 64;

using OverlapHandler = void (Component::*)(Collider&);

Collider& ColliderOf(b2Fixture& fixture) {
    return *reinterpret_cast<Collider*>(fixture.GetUserData().pointer);
}

bool Present(const GameObject& object) {
    return !object.removalPending() && object.activeInHierarchy();
}

// Calls the handler on every component the object has now. Components added by a callback
// land behind the walk and wait for the next pair.
void Notify(GameObject& object, OverlapHandler handler, Collider& other) {
    const auto& components = object.components();
    size_t count = components.size();
    for (size_t i = 0; i < count; ++i) (components[i].get()->*handler)(other);
}

// An unturned box: what every BoxCollider is while its body keeps its rotation frozen.
bool Upright(const b2Fixture& fixture) {
    if (fixture.GetType() != b2Shape::e_polygon) return false;
    const auto& polygon = static_cast<const b2PolygonShape&>(*fixture.GetShape());
    const b2Rot& turn = fixture.GetBody()->GetTransform().q;
    return polygon.m_count == 4 && turn.s == 0 && polygon.m_normals[0].x == 0 &&
           polygon.m_normals[1].y == 0;
}

// The same answer as b2TestOverlap (shapes closer than their skins count as touching), for
// two unturned boxes without running the general distance algorithm on them.
bool Overlap(const b2Fixture& a, const b2Fixture& b) {
    const b2Transform& at = a.GetBody()->GetTransform();
    const b2Transform& bt = b.GetBody()->GetTransform();
    if (!Upright(a) || !Upright(b)) return b2TestOverlap(a.GetShape(), 0, b.GetShape(), 0, at, bt);
    b2AABB boxA;
    b2AABB boxB;
    a.GetShape()->ComputeAABB(&boxA, at, 0);
    b.GetShape()->ComputeAABB(&boxB, bt, 0);
    float skin = a.GetShape()->m_radius + b.GetShape()->m_radius;
    // The boxes above include each skin once; the gap between the cores needs both added.
    float gapX = std::max({boxA.lowerBound.x - boxB.upperBound.x,
                           boxB.lowerBound.x - boxA.upperBound.x, -skin}) +
                 skin;
    float gapY = std::max({boxA.lowerBound.y - boxB.upperBound.y,
                           boxB.lowerBound.y - boxA.upperBound.y, -skin}) +
                 skin;
    float reach = skin + 10 * b2_epsilon;
    return gapX * gapX + gapY * gapY < reach * reach;
}

// Collects the fixtures whose boxes in the broad phase overlap a trigger's.
class Candidates : public b2QueryCallback {
  public:
    explicit Candidates(std::vector<b2Fixture*>& out) : out_(out) {}
    bool ReportFixture(b2Fixture* fixture) override {
        out_.push_back(fixture);
        return true;
    }

  private:
    std::vector<b2Fixture*>& out_;
};

}  // namespace

TriggerTracker::TriggerTracker() {
    touching_.reserve(kExpectedPairs);
    found_.reserve(kExpectedPairs);
    exits_.reserve(kExpectedPairs);
    enters_.reserve(kExpectedPairs);
    candidates_.reserve(kExpectedPairs);
}

bool TriggerTracker::Before(const Pair& a, const Pair& b) {
    return std::tie(a.firstSerial, a.secondSerial, a.firstId, a.secondId) <
           std::tie(b.firstSerial, b.secondSerial, b.firstId, b.secondId);
}

TriggerTracker::Pair TriggerTracker::MakePair(Collider& a, Collider& b) {
    Collider* first = &a;
    Collider* second = &b;
    if (second->gameObject().serial() < first->gameObject().serial()) std::swap(first, second);
    return {first,      second,     first->gameObject().serial(), second->gameObject().serial(),
            first->id_, second->id_};
}

bool TriggerTracker::Eligible(const Collider& collider) {
    return collider.enabled && collider.fixture_ && Present(collider.gameObject());
}

void TriggerTracker::Update(const b2World& world, const std::vector<Collider*>& colliders) {
    Find(world, colliders);
    Diff();
    Dispatch();
}

bool TriggerTracker::Changed(Collider& collider) {
    Collider::Tracked& seen = collider.tracked_;
    const bool eligible = Eligible(collider);
    b2Transform at;
    at.SetIdentity();
    if (eligible) at = collider.fixture_->GetBody()->GetTransform();
    const bool same = seen.seen && seen.eligible == eligible &&
                      seen.fixtureVersion == collider.fixtureVersion_ && seen.x == at.p.x &&
                      seen.y == at.p.y && seen.sine == at.q.s && seen.cosine == at.q.c;
    if (same) return false;
    seen = {true, eligible, true, collider.fixtureVersion_, at.p.x, at.p.y, at.q.s, at.q.c};
    return true;
}

void TriggerTracker::Find(const b2World& world, const std::vector<Collider*>& colliders) {
    changed_.clear();
    for (Collider* collider : colliders)
        if (Changed(*collider)) changed_.push_back(collider);
    found_.clear();
    // Two unchanged colliders overlap now exactly as they did.
    for (const Pair& pair : touching_)
        if (!pair.first->tracked_.dirty && !pair.second->tracked_.dirty) found_.push_back(pair);
    for (Collider* collider : changed_)
        if (collider->tracked_.eligible) FindAround(world, *collider);
    for (Collider* collider : changed_) collider->tracked_.dirty = false;
    std::sort(found_.begin(), found_.end(), Before);
}

// The pairs of a changed collider: with every trigger it overlaps, and, if it is a trigger
// itself, with everything it overlaps.
void TriggerTracker::FindAround(const b2World& world, Collider& changed) {
    b2Fixture& fixture = *changed.fixture_;
    b2AABB box;
    fixture.GetShape()->ComputeAABB(&box, fixture.GetBody()->GetTransform(), 0);
    // A little room: the broad phase's boxes belong to the others, and a pair that only
    // touches skins must not be missed from this side.
    const b2Vec2 room(b2_linearSlop, b2_linearSlop);
    box.lowerBound -= room;
    box.upperBound += room;
    candidates_.clear();
    Candidates query(candidates_);
    world.QueryAABB(&query, box);
    for (b2Fixture* candidate : candidates_) {
        Collider& other = ColliderOf(*candidate);
        if (!changed.isTrigger && !other.isTrigger) continue;
        if (&other.gameObject() == &changed.gameObject() || !Eligible(other)) continue;
        // Two changed colliders find each other; the older one's look counts the pair.
        if (other.tracked_.dirty && other.id_ < changed.id_) continue;
        // The trigger's shape goes first (the older trigger's, for two), as it always has.
        bool changedFirst = changed.isTrigger && (!other.isTrigger || changed.id_ < other.id_);
        bool touching = changedFirst ? Overlap(fixture, *candidate) : Overlap(*candidate, fixture);
        if (touching) found_.push_back(MakePair(changed, other));
    }
}

void TriggerTracker::Diff() {
    exits_.clear();
    enters_.clear();
    size_t i = 0;
    size_t j = 0;
    while (i < touching_.size() || j < found_.size()) {
        if (j == found_.size() || (i < touching_.size() && Before(touching_[i], found_[j]))) {
            exits_.push_back(touching_[i++]);
        } else if (i == touching_.size() || Before(found_[j], touching_[i])) {
            enters_.push_back(found_[j++]);
        } else {
            ++i;
            ++j;
        }
    }
    touching_.swap(found_);
}

void TriggerTracker::Dispatch() {
    // A pair whose object is gone was dropped quietly; the other side hears nothing either.
    for (const Pair& pair : exits_) {
        GameObject& first = pair.first->gameObject();
        GameObject& second = pair.second->gameObject();
        if (first.removalPending() || second.removalPending()) continue;
        Notify(first, &Component::OnTriggerExit, *pair.second);
        if (!second.removalPending()) Notify(second, &Component::OnTriggerExit, *pair.first);
    }
    bool dropped = false;
    for (Pair& pair : enters_) {
        // An earlier callback of this pass may have switched a collider off (a star taken
        // by the first touch) or removed an object: that pair never began, so it must not
        // end later either.
        if (!Eligible(*pair.first) || !Eligible(*pair.second)) {
            // Both are looked at afresh next step, whatever they look like by then.
            pair.first->tracked_.seen = false;
            pair.second->tracked_.seen = false;
            pair.first = nullptr;
            dropped = true;
            continue;
        }
        GameObject& first = pair.first->gameObject();
        GameObject& second = pair.second->gameObject();
        Notify(first, &Component::OnTriggerEnter, *pair.second);
        if (!second.removalPending()) Notify(second, &Component::OnTriggerEnter, *pair.first);
    }
    if (!dropped) return;
    for (const Pair& pair : enters_) {
        if (pair.first) continue;
        auto it = std::lower_bound(touching_.begin(), touching_.end(), pair, Before);
        if (it != touching_.end() && !Before(pair, *it)) touching_.erase(it);
    }
}

void TriggerTracker::Forget(const Collider& collider) {
    std::erase_if(touching_, [&](const Pair& pair) {
        return pair.first == &collider || pair.second == &collider;
    });
}

}  // namespace engine
