#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/block_pool.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {

class Collider;
class CloneMap;
class GameObject;
class Routine;
class Scene;
class Transform;

// The class name without namespaces, e.g. "PhysicsWorld".
std::string ShortTypeName(const std::type_info& type);

// A behaviour attached to a scene object. The scene calls the hooks in a fixed order:
// Awake when created, Start before the first Update, FixedUpdate every physics step,
// Update every frame, the trigger hooks after the physics step that found the overlap.
class Component {
  public:
    Component() = default;
    Component(const Component& other) : enabled(other.enabled) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual std::unique_ptr<Component> Clone() const = 0;

    // Components live in the block pool: a template copy in steady play reuses the blocks
    // of the copies the Shadow swallowed.
    static void* operator new(std::size_t size) { return PoolAllocate(size); }
    static void operator delete(void* block, std::size_t size) { PoolRelease(block, size); }

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnAppPause(bool /*paused*/) {}
    // Engine-side clean-up when the object leaves the scene (physics bodies, sounds).
    virtual void OnRemove() {}
    // Called on a fresh copy of a template: point references into the copied tree.
    virtual void RemapRefs(const CloneMap& /*map*/) {}
    // Public fields as the driver sees them.
    virtual void Reflect(FieldVisitor& /*visitor*/) {}
    // The fields the save record keeps, under their save keys.
    virtual void VisitSaved(FieldVisitor& /*visitor*/) {}
    // Whether the driver's dump lists this component type (single-instance ones do).
    virtual bool Dumped() const { return false; }

    // The per-frame hooks this type has its own code for. The scene calls only those, so
    // the many components without an Update cost the frame nothing.
    enum Phase : uint8_t { kUpdatePhase = 1, kFixedUpdatePhase = 2 };
    virtual uint8_t Phases() const { return kUpdatePhase | kFixedUpdatePhase; }

    // The class name without namespaces, e.g. "PlayerController".
    const std::string& TypeName() const;

    bool enabled = true;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;
    bool started() const { return started_; }

    template <class T>
    T* GetComponent() const;

    // Runs the routine at once up to its first wait; it then belongs to this object.
    void StartRoutine(Routine routine);

  private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool removed_ = false;
    // When the component joined the scene, counted by the scene.
    uint64_t order_ = 0;
};

namespace detail {
// True when T takes the hook from Component unchanged. A hook T hides (declares private)
// cannot be named here and counts as its own: it is called, as before.
template <class T>
concept InheritsUpdate = requires {
    requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
};
template <class T>
concept InheritsFixedUpdate = requires {
    requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
};
}  // namespace detail

// Gives a component its copy operation and tells the scene which per-frame hooks it has:
// `class Star : public ComponentOf<Star> {...}`.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
  public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    uint8_t Phases() const override {
        return (detail::InheritsUpdate<Derived> ? 0 : Component::kUpdatePhase) |
               (detail::InheritsFixedUpdate<Derived> ? 0 : Component::kFixedUpdatePhase);
    }
};

}  // namespace engine
