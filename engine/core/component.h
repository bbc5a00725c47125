#pragma once

#include <memory>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {

class Collider;
class CloneMap;
class GameObject;
class Routine;
class Scene;
class Transform;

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
};

// Gives a component its copy operation: `class Star : public ComponentOf<Star> {...}`.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
  public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
