#pragma once

#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace engine {

// Original -> copy, for one instantiation of a template tree. A component whose fields
// point into its own template tree points them at the copies with Remap.
// A template tree is a handful of objects: a list beats a hash map, and the scene keeps one
// list for every copy so that copying allocates nothing for it once warm.
class CloneMap {
  public:
    void Add(const GameObject* original, GameObject* copy) { map_.emplace_back(original, copy); }
    void Clear() { map_.clear(); }

    GameObject* Find(const GameObject* original) const {
        for (const auto& [from, to] : map_)
            if (from == original) return to;
        return nullptr;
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
    std::vector<std::pair<const GameObject*, GameObject*>> map_;
};

}  // namespace engine
