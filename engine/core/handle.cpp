#include "engine/core/handle.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

ObjectRef::ObjectRef(GameObject* object) {
    if (!object) return;
    scene_ = &object->scene();
    index_ = object->slot();
    generation_ = object->generation();
}

GameObject* ObjectRef::get() const {
    return scene_ ? scene_->Resolve(index_, generation_) : nullptr;
}

void SetShown(const ObjectRef& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace engine
