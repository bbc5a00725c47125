#pragma once

#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace engine {

// Original -> copy, for one instantiation of a template tree. A component whose fields
// point into its own template tree points them at the copies with Remap.
class CloneMap {
  public:
    void Add(const GameObject* original, GameObject* copy) { map_[original] = copy; }

    GameObject* Find(const GameObject* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? nullptr : it->second;
    }

    // References outside the copied tree are left as they are.
    void Remap(ObjectRef& ref) const {
        if (GameObject* copy = Find(ref.get())) ref = copy;
    }

    template <class T>
    void Remap(Ref<T>& ref) const {
        if (!ref) return;
        if (GameObject* copy = Find(&ref->gameObject())) ref = copy->GetComponent<T>();
    }

  private:
    std::unordered_map<const GameObject*, GameObject*> map_;
};

}  // namespace engine
