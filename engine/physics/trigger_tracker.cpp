#include "engine/physics/trigger_tracker.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <tuple>

namespace engine {
namespace {

constexpr size_t kExpectedPairs = 64;
// More colliders than a climb or a menu has at once.
constexpr size_t kExpectedShapes = 256;

using OverlapHandler = void (Component::*)(Collider&);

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

using Placed = PlacedShape;

// b2PolygonShape::ComputeAABB, worked out here with the same arithmetic in the same order,
// so to the bit, without a call into Box2D for every moving trigger in every step.
template <int32 kCount>
void Span(const b2Vec2* vertices, int32 count, const b2Transform& at, b2Vec2& lower,
          b2Vec2& upper) {
    const int32 n = kCount > 0 ? kCount : count;
    for (int32 i = 1; i < n; ++i) {
        const b2Vec2 v = b2Mul(at, vertices[i]);
        lower = b2Min(lower, v);
        upper = b2Max(upper, v);
    }
}

b2AABB BoxOfPolygon(const b2PolygonShape& polygon, const b2Transform& at) {
    b2Vec2 lower = b2Mul(at, polygon.m_vertices[0]);
    b2Vec2 upper = lower;
    // A box has four corners: the walk unrolled.
    if (polygon.m_count == 4)
        Span<4>(polygon.m_vertices, 4, at, lower, upper);
    else
        Span<0>(polygon.m_vertices, polygon.m_count, at, lower, upper);
    const b2Vec2 skin(polygon.m_radius, polygon.m_radius);
    b2AABB box;
    box.lowerBound = lower - skin;
    box.upperBound = upper + skin;
    return box;
}

// An unturned box: what every BoxCollider is while its body keeps its rotation frozen.
bool Upright(const b2Shape& shape, const b2Transform& at) {
    if (shape.GetType() != b2Shape::e_polygon) return false;
    const auto& polygon = static_cast<const b2PolygonShape&>(shape);
    return polygon.m_count == 4 && at.q.s == 0 && polygon.m_normals[0].x == 0 &&
           polygon.m_normals[1].y == 0;
}

// The same answer as b2TestOverlap (shapes closer than their skins count as touching), for
// two unturned boxes without running the general distance algorithm on them.
bool Overlap(const Placed& a, const Placed& b) {
    const b2Transform& at = *a.at;
    const b2Transform& bt = *b.at;
    if (!Upright(*a.shape, at) || !Upright(*b.shape, bt))
        return b2TestOverlap(a.shape, 0, b.shape, 0, at, bt);
    const b2AABB& boxA = a.box;
    const b2AABB& boxB = b.box;
    float skin = a.shape->m_radius + b.shape->m_radius;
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

// Boxes closer than this may still overlap by Overlap's measure, which counts shapes
// within their skins (a few epsilon past touching) as touching: far above that, far below
// any gap the game leaves between things.
constexpr float kSweepMargin = b2_linearSlop;

bool Near(const b2AABB& a, const b2AABB& b) {
    return b.lowerBound.x <= a.upperBound.x + kSweepMargin &&
           a.lowerBound.x <= b.upperBound.x + kSweepMargin;
}

}  // namespace

TriggerTracker::TriggerTracker() {
    touching_.reserve(kExpectedPairs);
    found_.reserve(kExpectedPairs);
    exits_.reserve(kExpectedPairs);
    enters_.reserve(kExpectedPairs);
    shapes_.reserve(kExpectedShapes);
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

// Asked of shapes this step's sweep worked out the boxes of. A static body's fixture has in
// the broad phase the very box of its shape where the body stands: Box2D works it out each
// time the body is placed (made, shown, moved) and never sweeps a static body through a step.
PlacedShape TriggerTracker::PlacedOf(const Collider& collider) {
    if (!collider.fixture_)
        return {&collider.sweptShape_, &collider.body_->placement, collider.sweptBox_};
    const b2Fixture& fixture = *collider.fixture_;
    const b2Body& body = *fixture.GetBody();
    const b2Shape* shape = fixture.GetShape();
    PlacedShape placed{shape, &body.GetTransform(), fixture.GetAABB(0)};
    if (body.GetType() != b2_staticBody && shape->GetType() == b2Shape::e_polygon)
        placed.box = BoxOfPolygon(static_cast<const b2PolygonShape&>(*shape), *placed.at);
    return placed;
}

void TriggerTracker::Join(Collider& collider) {
    collider.inSweep_ = true;
    shapes_.push_back({&collider, {}, false});
}

// The box a fixture has in the broad phase; a static body's is its shape's where the body
// stands, kept until the body moves (most triggers stand still between steps).
const b2AABB& TriggerTracker::BoxOf(Collider& collider) {
    if (collider.fixture_) return collider.fixture_->GetAABB(0);
    const b2Transform& at = collider.body_->placement;
    b2Transform& boxAt = collider.sweptBoxAt_;
    if (!(at.p == boxAt.p && at.q.s == boxAt.q.s && at.q.c == boxAt.q.c)) {
        collider.sweptBox_ = BoxOfPolygon(collider.sweptShape_, at);
        boxAt = at;
    }
    return collider.sweptBox_;
}

bool TriggerTracker::Eligible(const Collider& collider) {
    return collider.enabled && collider.built() && Present(collider.gameObject());
}

void TriggerTracker::Update() {
    Find();
    Diff();
    Dispatch();
}

// One sweep up the climb over every collider that can take part, instead of a broad-phase query
// per trigger: a climb has a dozen triggers among a few dozen colliders, and each query
// walked the whole tree. The box each fixture has in the broad phase holds its shape, so
// the sweep finds every pair the queries found; Overlap decides as before, asked in the
// same order (the trigger first; of two triggers, the older). Which pairs are found does
// not depend on the order of the sweep: they are sorted at the end.
void TriggerTracker::Find() {
    found_.clear();
    // Last step's shapes stay in last step's order, which the sort below then only has to
    // mend where something moved past another; newcomers joined at the end.
    Shape* const first = shapes_.data();
    Shape* kept = first;
    bool anyTrigger = false;
    for (Shape* shape = first; shape != first + shapes_.size(); ++shape) {
        Collider& collider = *shape->collider;
        if (!collider.sweepable_) {
            collider.inSweep_ = false;
            continue;
        }
        anyTrigger = anyTrigger || collider.isTrigger;
        *kept++ = {&collider, BoxOf(collider), collider.isTrigger};
    }
    shapes_.resize(static_cast<size_t>(kept - first));
    if (!anyTrigger) return;
    Shape* const end = kept;
    for (Shape* shape = first + 1; shape < end; ++shape) {
        if (!(shape->box.lowerBound.y < shape[-1].box.lowerBound.y)) continue;
        const Shape moving = *shape;
        Shape* place = shape;
        for (; place > first && moving.box.lowerBound.y < place[-1].box.lowerBound.y; --place)
            *place = place[-1];
        *place = moving;
    }
    for (const Shape* a = first; a < end; ++a) {
        const float reach = a->box.upperBound.y + kSweepMargin;
        for (const Shape* b = a + 1; b < end && b->box.lowerBound.y <= reach; ++b) {
            if (!a->trigger && !b->trigger) continue;
            if (!Near(a->box, b->box)) continue;
            if (&a->collider->gameObject() == &b->collider->gameObject()) continue;
            Collider* trigger = a->collider;
            Collider* other = b->collider;
            if (!trigger->isTrigger || (other->isTrigger && other->id_ < trigger->id_))
                std::swap(trigger, other);
            if (Overlap(PlacedOf(*trigger), PlacedOf(*other)))
                found_.push_back(MakePair(*trigger, *other));
        }
    }
    std::sort(found_.begin(), found_.end(), Before);
}

void TriggerTracker::Diff() {
    exits_.clear();
    enters_.clear();
    // Most steps end with the overlaps they began with.
    if (std::equal(touching_.begin(), touching_.end(), found_.begin(), found_.end(),
                   [](const Pair& a, const Pair& b) {
                       return a.first == b.first && a.second == b.second;
                   }))
        return;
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

void TriggerTracker::Forget(Collider& collider) {
    if (collider.inSweep_) {
        std::erase_if(shapes_, [&](const Shape& shape) { return shape.collider == &collider; });
        // A collider switched off and removed in one step may come back (a copy's Awake).
        collider.inSweep_ = false;
    }
    std::erase_if(touching_, [&](const Pair& pair) {
        return pair.first == &collider || pair.second == &collider;
    });
}

}  // namespace engine
