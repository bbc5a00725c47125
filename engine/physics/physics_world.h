#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene_system.h"

class b2Body;
class b2World;

namespace engine {

class Collider;
class ContactRules;
class GameObject;
class Rigidbody;
class Scene;
class TriggerTracker;
struct PhysicsBody;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
};

struct Ray {
    Vec2 origin;
    Vec2 direction;
    float distance = 0;
};

// The scene's Box2D world (one unit is one metre, gravity -9.81). Each physics step it
// moves bodies whose objects' transforms moved, steps Box2D, writes moving bodies back to
// their transforms, then reports trigger overlaps. Box2D reports nothing between a
// kinematic or static sensor and a static body, and the game needs exactly those pairs
// (the Shadow passing platforms), so every trigger overlap is tracked here, not by Box2D.
class PhysicsWorld : public SceneSystem {
  public:
    static constexpr float kGravity = -9.81f;

    explicit PhysicsWorld(Scene& scene);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld() override;

    void FixedStep(float dt) override;

    // The closest enabled, solid collider on a shown object whose layer is in the mask.
    // A ray that starts inside a collider hits it at distance 0, facing back along the ray.
    std::optional<RaycastHit> Raycast(Vec2 origin, Vec2 direction, float distance,
                                      int layerMask) const;

    // Raycast for each of a few rays, with one broad-phase query over the box that holds
    // them all (the character's two foot rays): each ray gets the hit it would get alone.
    static constexpr size_t kRaysAtOnce = 4;
    template <size_t N>
    std::array<std::optional<RaycastHit>, N> Raycasts(const std::array<Ray, N>& rays,
                                                      int layerMask) const {
        static_assert(N > 0 && N <= kRaysAtOnce);
        std::array<std::optional<RaycastHit>, N> hits;
        CastRays(rays, layerMask, hits);
        return hits;
    }

    int bodyCount() const;

    // Wall time spent in FixedStep and, inside it, in Box2D's own Step, for the benchmarks:
    // both are taken in the same steps, so their ratio is what this layer adds.
    struct StepTiming {
        double layerSeconds = 0;
        double box2dSeconds = 0;
        int64_t steps = 0;
    };
    // Starts (or stops) timing the steps, from zero.
    void MeasureSteps(bool on);
    const StepTiming& stepTiming() const { return timing_; }

  private:
    friend class Collider;
    friend class Rigidbody;
    class RayQuery;

    void CastRays(std::span<const Ray> rays, int layerMask,
                  std::span<std::optional<RaycastHit>> hits) const;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    // Brings the collider's fixture in line with its settings (enabled, shape, material).
    void ApplyCollider(Collider& collider);
    // Whether the collider's fixture already matches its settings: ApplyCollider would
    // leave it as it is.
    static bool Applied(const Collider& collider);
    void AddRigidbody(Rigidbody& rigidbody);
    void RemoveRigidbody(Rigidbody& rigidbody);
    // Brings a Rigidbody's body in line with its public settings.
    void ApplySettings(PhysicsBody& body);

    PhysicsBody& CreateBody(GameObject& object, Rigidbody* rigidbody);
    void DestroyBody(PhysicsBody& body);
    PhysicsBody* ImplicitBodyOf(const GameObject& object) const;
    void AttachCollider(Collider& collider, PhysicsBody& body);
    void DetachCollider(Collider& collider);
    void CreateFixture(Collider& collider);
    void DestroyFixture(Collider& collider);
    void RefreshMass(PhysicsBody& body);

    void SyncFromTransforms();
    void StartMoves(float dt);
    void EndMoves();
    void SyncToTransforms();

    // Declared before the world so that they outlive it: the world points at them.
    std::unique_ptr<ContactRules> rules_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<TriggerTracker> triggers_;
    // A body without fixtures, never counted: see CreateFixture.
    b2Body* contactsCue_ = nullptr;
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    // The bodies of Rigidbodies, in the order they were made: the only ones a step moves.
    std::vector<PhysicsBody*> rigidBodies_;
    std::vector<Collider*> colliders_;
    // Bodies whose positions the last step changed, with their depth in the hierarchy.
    std::vector<std::pair<int, PhysicsBody*>> written_;
    uint64_t nextColliderId_ = 1;
    bool measuring_ = false;
    StepTiming timing_;
};

}  // namespace engine
