#pragma once

#include <array>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

// A scene object: a name, tag and layer, a transform, components. The scene owns it.
class GameObject {
  public:
    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    // From the block pool, like components.
    static void* operator new(std::size_t size) { return PoolAllocate(size); }
    static void operator delete(void* block, std::size_t size) { PoolRelease(block, size); }

    const std::string& name() const { return name_; }
    void SetName(std::string name);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // Shown/hidden: the own flag, and whether it and every ancestor are shown.
    bool activeSelf() const { return active_; }
    // Kept up to date as objects are shown, hidden and moved: the frame asks it of every
    // component it runs.
    bool activeInHierarchy() const { return shownInHierarchy_; }
    void SetActive(bool active);

    // A template is an inactive prototype: never updated, only copied.
    bool isTemplate() const { return template_; }
    // The template this object (or the tree it belongs to) was copied from; a copy of a
    // copy names the first template. Empty for objects the scene was built with.
    const std::string& templateName() const { return templateName_; }
    // Marks this freshly copied tree as made from `original`.
    void RecordOrigin(const GameObject& original);
    // Objects marked so survive a scene reload (with their children).
    bool keepOnReload = false;
    // Set once removal was requested; the object goes at the end of the frame.
    bool removalPending() const { return removalPending_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    // The first component that is a T. Answers are remembered (misses too): the same
    // few look-ups come every frame, and a dynamic_cast walk for each costs.
    template <class T>
    T* GetComponent() const {
        const std::type_info* type = &typeid(T);
        for (const Lookup& lookup : lookups_)
            if (lookup.type == type) return static_cast<T*>(lookup.component);
        T* found = nullptr;
        for (const auto& c : components_)
            if ((found = dynamic_cast<T*>(c.get()))) break;
        Remember(type, found);
        return found;
    }

    template <class T>
    T* GetComponentInChildren() const {
        if (auto* own = GetComponent<T>()) return own;
        for (GameObject* child : transform_.children())
            if (auto* found = child->GetComponentInChildren<T>()) return found;
        return nullptr;
    }

    const PoolVector<std::unique_ptr<Component>>& components() const { return components_; }

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }
    // Creation order across the scene; gives deterministic orderings (triggers, look-ups).
    uint64_t serial() const { return serial_; }

  private:
    friend class Scene;
    friend class Transform;
    struct Lookup {
        const std::type_info* type = nullptr;
        Component* component = nullptr;
    };
    static constexpr size_t kLookups = 8;

    void Attach(std::unique_ptr<Component> component);
    // Works out shownInHierarchy_ again under a parent that is (or is not) shown, and for
    // the children when it changed.
    void RefreshShown(bool parentShown);
    void RefreshShown();
    void Remember(const std::type_info* type, Component* component) const;

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::string templateName_;
    int layer_ = 0;
    bool active_ = true;
    // active_ of this object and of every ancestor.
    bool shownInHierarchy_ = true;
    bool template_ = false;
    bool removalPending_ = false;
    // Part of the removal being carried out (removalPending_ may already be set for the
    // next one).
    bool leaving_ = false;
    Transform transform_;
    PoolVector<std::unique_ptr<Component>> components_;
    // A few recent GetComponent answers, oldest replaced first; a new component clears them.
    mutable std::array<Lookup, kLookups> lookups_{};
    mutable uint8_t nextLookup_ = 0;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    uint64_t serial_ = 0;
    // The scene's watch round in which this object was last watched (see Scene::Watch).
    uint32_t watchRound_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

template <class T>
Ref<T>::Ref(T* component)
    : object_(component ? &component->gameObject() : nullptr), component_(component) {}

}  // namespace engine
