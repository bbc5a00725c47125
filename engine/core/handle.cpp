/*
 * Fills a reference from a live object's slot and generation, and shows or hides an object only
 * while its reference still resolves.
 */
#include "engine/core/handle.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

ObjectRef::ObjectRef(GameObject* object) {
    if (!object) return;
    slots_ = &object->scene().objectSlots();
    index_ = object->slot();
    generation_ = object->generation();
}

void SetShown(const ObjectRef& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace engine
