#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class GameObject;
class Scene;

// One place in the scene's table of objects. The generation counts the objects that held
// it, so a reference to one that is gone never reaches its successor.
struct ObjectSlot {
    std::unique_ptr<GameObject> object;
    uint32_t generation = 1;
};
using ObjectSlots = std::vector<ObjectSlot>;

// A reference to a scene object that may be removed by someone else. It reads as empty
// once its object is gone, even if the slot was reused by a newer object.
class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(GameObject* object);  // NOLINT: implicit so that objects pass as references

    // Inline: scripts follow their references many times a frame.
    GameObject* get() const {
        if (!slots_ || index_ >= slots_->size()) return nullptr;
        const ObjectSlot& slot = (*slots_)[index_];
        return slot.generation == generation_ ? slot.object.get() : nullptr;
    }
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& other) const = default;

  private:
    // The table of the object's scene, which outlives every reference into it.
    const ObjectSlots* slots_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

// A component reached through its object's handle: empty once the object is removed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* component);  // NOLINT: implicit like ObjectRef

    T* get() const { return object_.get() ? component_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectRef object() const { return object_; }

  private:
    ObjectRef object_;
    T* component_ = nullptr;
};

// Shows or hides the object a reference names; a reference to nothing is left alone.
void SetShown(const ObjectRef& object, bool shown);
template <class T>
void SetShown(const Ref<T>& component, bool shown) {
    SetShown(component.object(), shown);
}

}  // namespace engine
