#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_rules.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/trigger_tracker.h"

namespace engine {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// A transform that moved less than this since the last sync has not moved.
constexpr float kSyncTolerance = 1e-5f;
constexpr float kDefaultFriction = 0.4f;
constexpr float kMinMass = 1e-4f;
// Box2D needs finite end points; nothing in a level is this far away.
constexpr float kMaxRayDistance = 1e6f;
constexpr float kDegreesPerRadian = 180 / b2_pi;
constexpr size_t kExpectedMovers = 16;

b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

b2BodyType ToB2(BodyType type) {
    switch (type) {
        case BodyType::kKinematic:
            return b2_kinematicBody;
        case BodyType::kStatic:
            return b2_staticBody;
        case BodyType::kDynamic:
            break;
    }
    return b2_dynamicBody;
}

// Asked of every body and every collider every step: the same bits answer at once.
bool SameBits(Vec2 a, Vec2 b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

bool Moved(Vec2 a, Vec2 b) {
    if (SameBits(a, b)) return false;
    return std::abs(a.x - b.x) > kSyncTolerance || std::abs(a.y - b.y) > kSyncTolerance;
}

bool Same(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Same for both; bits that match are the same number (or both NaN).
bool Same(Vec2 a, Vec2 b) {
    return SameBits(a, b) || (Same(a.x, b.x) && Same(a.y, b.y));
}

Vec2 WorldScale(const GameObject& object) {
    // Most colliders sit on objects without a parent, whose world scale is their own.
    const Transform& transform = object.transform();
    Vec3 scale = transform.parent() ? transform.lossyScale() : transform.localScale();
    return {std::abs(scale.x), std::abs(scale.y)};
}

float FrictionOf(const PhysicsMaterial* material) {
    return material ? material->friction : kDefaultFriction;
}

float BouncinessOf(const PhysicsMaterial* material) {
    return material ? material->bounciness : 0;
}

// A trigger on an object without a Rigidbody (a static body that follows its transform)
// needs nothing from Box2D: the trigger sweep finds its pairs, and Box2D makes no contact
// for a sensor. Its shape stays out of Box2D's tree.
bool SweptOnly(const Collider& collider, const PhysicsBody& body) {
    return collider.isTrigger && !body.rigidbody;
}

Collider& ColliderOf(b2Fixture& fixture) {
    return *reinterpret_cast<Collider*>(fixture.GetUserData().pointer);
}

// Box2D leaves a sleeping body hanging when what it rests on moves or goes away. Kinematic
// and static bodies may sleep on: one moved by its transform needs no velocity, and every
// awake one costs Box2D an island of its own each step.
void WakeTouching(b2Body& body) {
    if (body.GetType() == b2_dynamicBody) body.SetAwake(true);
    for (b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next)
        edge->other->SetAwake(true);
}

bool RayTarget(const Collider& collider, uint32_t layerMask) {
    const GameObject& object = collider.gameObject();
    int layer = object.layer();
    if (collider.isTrigger || !collider.enabled || layer < 0 || layer >= 32) return false;
    if (((layerMask >> layer) & 1u) == 0) return false;
    return !object.removalPending() && object.activeInHierarchy();
}

// Orders colliders by their objects' creation, then their own, for repeatable tie-breaks.
bool Earlier(const Collider& a, uint64_t aId, const Collider& b, uint64_t bId) {
    uint64_t aSerial = a.gameObject().serial();
    uint64_t bSerial = b.gameObject().serial();
    return aSerial != bSerial ? aSerial < bSerial : aId < bId;
}

}  // namespace

// One broad-phase query over the rays' box finds both what Box2D's ray cast would report for
// each ray and the colliders that contain a ray's origin, which Box2D's ray cast misses (the
// character's foot rays start just above its feet and may begin inside a platform after a hard
// landing). The nearest hit is the one Box2D's clipped walk of the tree would keep: a shape's
// fraction does not depend on how far the ray was clipped, and a farther one never wins. A
// shape the query reports for the box of all the rays but not for one ray's own box is not
// met by that ray (its tree box holds the shape), so each ray meets what it meets alone; and
// the order of the reports does not matter: ties go to the earlier collider.
class PhysicsWorld::RayQuery : public b2QueryCallback {
  public:
    struct Cast {
        b2RayCastInput input;
        Collider* inside = nullptr;
        Collider* best = nullptr;
        b2Vec2 point{0, 0};
        b2Vec2 normal{0, 0};
        float fraction = 1;
    };

    RayQuery(std::span<Cast> casts, uint32_t layerMask) : casts_(casts), layerMask_(layerMask) {}

    bool ReportFixture(b2Fixture* fixture) override {
        Collider& collider = ColliderOf(*fixture);
        if (!RayTarget(collider, layerMask_)) return true;
        for (Cast& cast : casts_) Report(cast, *fixture, collider);
        return true;
    }

  private:
    static void Report(Cast& cast, b2Fixture& fixture, Collider& collider) {
        const b2RayCastInput& input = cast.input;
        if (fixture.TestPoint(input.p1)) {
            if (!cast.inside || Earlier(collider, collider.id_, *cast.inside, cast.inside->id_))
                cast.inside = &collider;
            return;
        }
        if (cast.inside) return;
        b2RayCastOutput output;
        if (!fixture.RayCast(&output, input, 0)) return;
        const float reached = output.fraction;
        bool closer = !cast.best || reached < cast.fraction ||
                      (reached == cast.fraction &&
                       Earlier(collider, collider.id_, *cast.best, cast.best->id_));
        if (closer) {
            cast.best = &collider;
            // Where Box2D's own ray cast puts the point, to the bit.
            cast.point = (1.0f - reached) * input.p1 + reached * input.p2;
            cast.normal = output.normal;
            cast.fraction = reached;
        }
    }

    std::span<Cast> casts_;
    uint32_t layerMask_;
};

PhysicsWorld::PhysicsWorld(Scene& /*scene*/)
    : rules_(std::make_unique<ContactRules>()),
      world_(std::make_unique<b2World>(b2Vec2(0, kGravity))),
      triggers_(std::make_unique<TriggerTracker>()) {
    world_->SetContactListener(rules_.get());
    world_->SetContactFilter(rules_.get());
    b2BodyDef cue;
    cue.type = b2_staticBody;
    contactsCue_ = world_->CreateBody(&cue);
    written_.reserve(kExpectedMovers);
}

// Components may already be gone when the scene shuts down: touch nothing of theirs.
PhysicsWorld::~PhysicsWorld() = default;

int PhysicsWorld::bodyCount() const {
    return world_->GetBodyCount() - 1;  // not the cue
}

// --- the step ---------------------------------------------------------------------------

void PhysicsWorld::MeasureSteps(bool on) {
    measuring_ = on;
    timing_ = {};
}

void PhysicsWorld::FixedStep(float dt) {
    using Clock = std::chrono::steady_clock;
    const bool timed = measuring_;
    Clock::time_point start;
    if (timed) start = Clock::now();
    SyncFromTransforms();
    // A hidden body is out of the broad phase, so its colliders wait: they are looked at
    // again in the step that shows it, before Box2D sees it.
    for (Collider* collider : colliders_) {
        const PhysicsBody* body = collider->body_;
        if (body && !body->body->IsEnabled()) {
            triggers_->Offer(*collider, false);
            continue;
        }
        if (!Applied(*collider)) ApplyCollider(*collider);
        triggers_->Offer(*collider, true);
    }
    StartMoves(dt);
    Clock::time_point box2dStart;
    if (timed) box2dStart = Clock::now();
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    if (timed)
        timing_.box2dSeconds += std::chrono::duration<double>(Clock::now() - box2dStart).count();
    EndMoves();
    SyncToTransforms();
    triggers_->Update();
    if (timed) {
        timing_.layerSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        ++timing_.steps;
    }
}

void PhysicsWorld::SyncFromTransforms() {
    bool shapelessMoved = false;
    for (const auto& owned : bodies_) {
        PhysicsBody& record = *owned;
        if (record.rigidbody) ApplySettings(record);
        b2Body& body = *record.body;
        const GameObject& object = *record.object;
        bool active = object.activeInHierarchy();
        if (active != body.IsEnabled()) {
            if (!active) WakeTouching(body);
            body.SetEnabled(active);
            if (active) body.SetAwake(true);
        }
        if (!active) continue;
        const Transform& transform = object.transform();
        Vec2 position =
            (transform.parent() ? transform.position() : transform.localPosition()).xy();
        if (!Moved(position, record.syncedTransform)) continue;
        record.syncedTransform = position;
        record.syncedBody = ToB2(position);
        record.placement.p = record.syncedBody;
        // An implicit body without fixtures has nothing in Box2D's tree to move and nothing
        // touching it: only the triggers the sweep keeps follow it, from its placement. Its
        // Box2D body catches up when it is given a fixture.
        if (!record.rigidbody && !body.GetFixtureList()) {
            record.bodyBehind = true;
            shapelessMoved = true;
            continue;
        }
        body.SetTransform(record.syncedBody, body.GetAngle());
        WakeTouching(body);
    }
    // Moving a body has Box2D look for new contacts at the start of its next step; the cue
    // does that for the bodies that were not moved.
    if (shapelessMoved) contactsCue_->SetTransform(contactsCue_->GetPosition(), 0);
}

void PhysicsWorld::StartMoves(float dt) {
    for (PhysicsBody* moved : rigidBodies_) {
        PhysicsBody& record = *moved;
        Rigidbody* rigidbody = record.rigidbody;
        if (!rigidbody->movePending_) continue;
        rigidbody->movePending_ = false;
        b2Body& body = *record.body;
        if (!body.IsEnabled()) continue;
        b2Vec2 target = ToB2(rigidbody->moveTarget_);
        if (body.GetType() == b2_staticBody) {
            // Static bodies ignore velocity: they can only jump.
            Transform& transform = record.object->transform();
            transform.SetPosition({target.x, target.y, transform.position().z});
            body.SetTransform(target, body.GetAngle());
            WakeTouching(body);
            record.syncedTransform = transform.position().xy();
            record.syncedBody = target;
            continue;
        }
        record.velocityBeforeMove = body.GetLinearVelocity();
        record.moving = true;
        body.SetLinearVelocity((1 / dt) * (target - body.GetPosition()));
        body.SetAwake(true);
    }
}

void PhysicsWorld::EndMoves() {
    for (PhysicsBody* record : rigidBodies_) {
        if (!record->moving) continue;
        record->moving = false;
        record->body->SetLinearVelocity(record->velocityBeforeMove);
    }
}

void PhysicsWorld::SyncToTransforms() {
    written_.clear();
    // An implicit body is static: only a Rigidbody's body moves in a step.
    for (PhysicsBody* moved : rigidBodies_) {
        PhysicsBody& record = *moved;
        const b2Body& body = *record.body;
        if (!body.IsEnabled() || body.GetType() == b2_staticBody) continue;
        if (body.GetPosition() == record.syncedBody && body.GetAngle() == record.syncedAngle)
            continue;
        int depth = 0;
        for (GameObject* p = record.object->transform().parent(); p; p = p->transform().parent())
            ++depth;
        written_.emplace_back(depth, &record);
    }
    // Parents first: a child's transform is local to its parent, so writing the child
    // before its parent moved would carry it along a second time.
    std::sort(written_.begin(), written_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, record] : written_) {
        const b2Body& body = *record->body;
        Transform& transform = record->object->transform();
        const b2Vec2& position = body.GetPosition();
        transform.SetPosition({position.x, position.y, transform.position().z});
        if (body.GetAngle() != record->syncedAngle)
            transform.localRotation = body.GetAngle() * kDegreesPerRadian;
        record->syncedBody = position;
        record->syncedAngle = body.GetAngle();
    }
    // Read back after every write: a body under another moving body goes where physics put
    // it. Bodies that were not written follow their moved parents at the next step.
    for (const auto& [depth, record] : written_)
        record->syncedTransform = record->object->transform().position().xy();
}

// --- ray casts --------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance,
                                                int layerMask) const {
    return Raycasts<1>({Ray{origin, direction, distance}}, layerMask)[0];
}

void PhysicsWorld::CastRays(std::span<const Ray> rays, int layerMask,
                            std::span<std::optional<RaycastHit>> hits) const {
    std::array<RayQuery::Cast, kRaysAtOnce> casts;
    // Which ray each cast is, its unit direction and its length.
    std::array<size_t, kRaysAtOnce> rayOf{};
    std::array<Vec2, kRaysAtOnce> units;
    std::array<float, kRaysAtOnce> lengths{};
    size_t count = 0;
    b2AABB box;
    for (size_t i = 0; i < rays.size(); ++i) {
        hits[i] = std::nullopt;
        const Ray& ray = rays[i];
        float length = ray.direction.Length();
        if (!(length > 0) || !std::isfinite(length) || !std::isfinite(ray.origin.x) ||
            !std::isfinite(ray.origin.y)) {
            LogWarning("Raycast needs a finite origin and a non-zero direction");
            continue;
        }
        if (!(ray.distance > 0)) continue;
        // Far out, float steps are coarser than the ray: Box2D would see a zero-length ray
        // and assert. Nothing of the game lives there, so such a ray meets nothing.
        constexpr float kWorldLimit = 1e6f;
        if (std::fabs(ray.origin.x) > kWorldLimit || std::fabs(ray.origin.y) > kWorldLimit)
            continue;
        const float distance = std::min(ray.distance, kMaxRayDistance);
        const Vec2 unit = ray.direction * (1 / length);
        b2RayCastInput& input = casts[count].input;
        input.p1 = ToB2(ray.origin);
        input.p2 = ToB2(ray.origin + unit * distance);
        input.maxFraction = 1;
        const b2Vec2 lower = b2Min(input.p1, input.p2);
        const b2Vec2 upper = b2Max(input.p1, input.p2);
        box.lowerBound = count == 0 ? lower : b2Min(box.lowerBound, lower);
        box.upperBound = count == 0 ? upper : b2Max(box.upperBound, upper);
        rayOf[count] = i;
        units[count] = unit;
        lengths[count] = distance;
        ++count;
    }
    if (count == 0) return;
    RayQuery query({casts.data(), count}, static_cast<uint32_t>(layerMask));
    world_->QueryAABB(&query, box);
    for (size_t k = 0; k < count; ++k) {
        const RayQuery::Cast& cast = casts[k];
        std::optional<RaycastHit>& hit = hits[rayOf[k]];
        if (cast.inside)
            hit = RaycastHit{cast.inside, rays[rayOf[k]].origin, units[k] * -1, 0};
        else if (cast.best)
            hit = RaycastHit{cast.best, FromB2(cast.point), FromB2(cast.normal),
                             cast.fraction * lengths[k]};
    }
}

// --- bodies -----------------------------------------------------------------------------

PhysicsBody& PhysicsWorld::CreateBody(GameObject& object, Rigidbody* rigidbody) {
    auto record = std::make_unique<PhysicsBody>();
    record->object = &object;
    record->rigidbody = rigidbody;
    record->syncedTransform = object.transform().position().xy();
    record->syncedBody = ToB2(record->syncedTransform);

    b2BodyDef def;
    def.type = rigidbody ? ToB2(rigidbody->type) : b2_staticBody;
    def.position = record->syncedBody;
    def.enabled = object.activeInHierarchy();
    if (rigidbody) {
        def.gravityScale = rigidbody->gravityScale;
        def.fixedRotation = rigidbody->freezeRotation;
        def.linearDamping = std::max(0.0f, rigidbody->linearDamping);
        def.linearVelocity = ToB2(rigidbody->pendingVelocity_);
        def.angularVelocity = rigidbody->pendingAngularVelocity_;
    }
    def.userData.pointer = reinterpret_cast<uintptr_t>(record.get());
    record->body = world_->CreateBody(&def);
    record->placement = record->body->GetTransform();
    if (rigidbody) rigidBodies_.push_back(record.get());
    bodies_.push_back(std::move(record));
    return *bodies_.back();
}

void PhysicsWorld::DestroyBody(PhysicsBody& record) {
    WakeTouching(*record.body);
    world_->DestroyBody(record.body);
    if (record.rigidbody) {
        record.rigidbody->body_ = nullptr;
        record.rigidbody->record_ = nullptr;
        std::erase(rigidBodies_, &record);
    }
    std::erase_if(bodies_, [&](const auto& owned) { return owned.get() == &record; });
}

PhysicsBody* PhysicsWorld::ImplicitBodyOf(const GameObject& object) const {
    for (const auto& component : object.components()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        if (collider && collider->body_ && !collider->body_->rigidbody) return collider->body_;
    }
    return nullptr;
}

void PhysicsWorld::AddRigidbody(Rigidbody& rigidbody) {
    if (rigidbody.record_) return;
    GameObject& object = rigidbody.gameObject();
    if (object.GetComponent<Rigidbody>() != &rigidbody) {
        LogWarning("'" + object.name() + "' has more than one Rigidbody; only the first moves it");
        return;
    }
    PhysicsBody& record = CreateBody(object, &rigidbody);
    rigidbody.body_ = record.body;
    rigidbody.record_ = &record;
    // Colliders that woke up first sit on the object's implicit static body: move them over.
    for (const auto& component : object.components()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        if (!collider || !collider->world_) continue;
        DetachCollider(*collider);
        AttachCollider(*collider, record);
    }
    RefreshMass(record);
    if (rigidbody.pendingForce_ != Vec2{}) {
        record.body->ApplyForceToCenter(ToB2(rigidbody.pendingForce_), true);
        rigidbody.pendingForce_ = {};
    }
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& rigidbody) {
    PhysicsBody* record = rigidbody.record_;
    if (!record) return;
    for (const auto& component : rigidbody.gameObject().components()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        if (!collider || collider->body_ != record) continue;
        if (collider->built()) DestroyFixture(*collider);
        collider->body_ = nullptr;
    }
    DestroyBody(*record);
}

void PhysicsWorld::ApplySettings(PhysicsBody& record) {
    Rigidbody& rigidbody = *record.rigidbody;
    b2Body& body = *record.body;
    bool massChanged = !Same(record.appliedMass, rigidbody.mass);
    b2BodyType type = ToB2(rigidbody.type);
    if (body.GetType() != type) {
        body.SetType(type);
        massChanged = true;
    }
    if (body.GetGravityScale() != rigidbody.gravityScale) {
        body.SetGravityScale(rigidbody.gravityScale);
        body.SetAwake(true);
    }
    if (body.IsFixedRotation() != rigidbody.freezeRotation) {
        body.SetFixedRotation(rigidbody.freezeRotation);
        massChanged = true;
    }
    float damping = std::max(0.0f, rigidbody.linearDamping);
    if (body.GetLinearDamping() != damping) body.SetLinearDamping(damping);
    if (massChanged) RefreshMass(record);
}

// Sizes the fixture densities so that the body weighs `mass` whatever its colliders' size.
void PhysicsWorld::RefreshMass(PhysicsBody& record) {
    if (!record.rigidbody) return;
    float mass = record.rigidbody->mass;
    if (!(mass >= kMinMass)) {
        if (!Same(mass, record.appliedMass))
            LogWarning("Rigidbody on '" + record.object->name() + "' has mass " +
                       std::to_string(mass) + "; using " + std::to_string(kMinMass));
        mass = kMinMass;
    }
    record.appliedMass = record.rigidbody->mass;
    b2Body& body = *record.body;
    if (body.GetType() != b2_dynamicBody) return;
    float area = 0;
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        b2MassData unit;
        f->GetShape()->ComputeMass(&unit, 1);
        area += unit.mass;
    }
    float density = area > 0 ? mass / area : 0;
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
        f->SetDensity(f->IsSensor() ? 0 : density);
    body.ResetMassData();
    if (area > 0) return;
    b2MassData point;
    point.mass = mass;
    point.center.SetZero();
    point.I = 0;
    body.SetMassData(&point);
}

// --- colliders --------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.id_ != 0) return;
    collider.id_ = nextColliderId_++;
    colliders_.push_back(&collider);
    GameObject& object = collider.gameObject();
    if (Rigidbody* rigidbody = object.GetComponent<Rigidbody>()) {
        // A Rigidbody that has not woken up yet takes its colliders when it does.
        if (rigidbody->record_) AttachCollider(collider, *rigidbody->record_);
        return;
    }
    PhysicsBody* implicit = ImplicitBodyOf(object);
    AttachCollider(collider, implicit ? *implicit : CreateBody(object, nullptr));
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    triggers_->Forget(collider);
    DetachCollider(collider);
    std::erase(colliders_, &collider);
}

void PhysicsWorld::AttachCollider(Collider& collider, PhysicsBody& record) {
    collider.body_ = &record;
    ++record.colliderCount;
    ApplyCollider(collider);
}

void PhysicsWorld::DetachCollider(Collider& collider) {
    PhysicsBody* record = collider.body_;
    if (!record) return;
    if (collider.built()) DestroyFixture(collider);
    collider.body_ = nullptr;
    if (--record->colliderCount == 0 && !record->rigidbody) DestroyBody(*record);
}

bool PhysicsWorld::Applied(const Collider& collider) {
    if (!collider.enabled || !collider.body_) return !collider.built();
    if (!collider.built() || collider.isTrigger != collider.builtTrigger_) return false;
    const PhysicsMaterial* material = collider.sharedMaterial.get();
    return Same(Vec2{FrictionOf(material), BouncinessOf(material)},
                Vec2{collider.builtFriction_, collider.builtBounciness_}) &&
           !collider.ShapeStale(WorldScale(collider.gameObject()));
}

void PhysicsWorld::ApplyCollider(Collider& collider) {
    if (world_->IsLocked() || Applied(collider)) return;
    if (collider.built()) DestroyFixture(collider);
    if (collider.enabled && collider.body_) CreateFixture(collider);
}

void PhysicsWorld::CreateFixture(Collider& collider) {
    PhysicsBody& record = *collider.body_;
    if (SweptOnly(collider, record)) {
        collider.BuildShape(WorldScale(collider.gameObject()), collider.sweptShape_);
        collider.builtTrigger_ = true;
        const PhysicsMaterial* material = collider.sharedMaterial.get();
        collider.builtFriction_ = FrictionOf(material);
        collider.builtBounciness_ = BouncinessOf(material);
        collider.swept_ = true;
        collider.sweptBoxAt_.p.x = std::nanf("");
        // A new fixture has Box2D look for new contacts at the start of its next step;
        // moving a body has it do the same. The step must not tell whether the trigger is
        // in its tree, so the cue moves (onto its own place) instead.
        contactsCue_->SetTransform(contactsCue_->GetPosition(), 0);
        return;
    }
    if (record.bodyBehind) {
        record.body->SetTransform(record.placement.p, record.body->GetAngle());
        record.bodyBehind = false;
    }
    b2PolygonShape shape;
    collider.BuildShape(WorldScale(collider.gameObject()), shape);

    const PhysicsMaterial* material = collider.sharedMaterial.get();
    collider.builtFriction_ = FrictionOf(material);
    collider.builtBounciness_ = BouncinessOf(material);
    collider.builtTrigger_ = collider.isTrigger;
    float friction = collider.builtFriction_;
    float bounciness = collider.builtBounciness_;
    if (!(friction >= 0) || !(bounciness >= 0)) {
        LogWarning("material '" + material->name + "' needs friction and bounciness >= 0");
        friction = friction >= 0 ? friction : 0;
        bounciness = bounciness >= 0 ? bounciness : 0;
    }

    b2FixtureDef def;
    def.shape = &shape;
    def.isSensor = collider.isTrigger;
    def.friction = friction;
    def.restitution = bounciness;
    def.density = 0;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
    collider.fixture_ = record.body->CreateFixture(&def);
    RefreshMass(record);
}

void PhysicsWorld::DestroyFixture(Collider& collider) {
    b2Body& body = *collider.body_->body;
    WakeTouching(body);
    if (collider.swept_) {
        collider.swept_ = false;
        return;
    }
    body.DestroyFixture(collider.fixture_);
    collider.fixture_ = nullptr;
    RefreshMass(*collider.body_);
}

}  // namespace engine
