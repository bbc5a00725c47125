#pragma once

#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"

namespace game {

// A named slot is a part of an object's tree that its scene builder hands the component
// (the Shadow's glow, a star's pickup effect), so nobody counts children to find it. A slot
// the scene left empty is reported and its step skipped: the rest of the work goes on.
inline engine::GameObject* SlotObject(const engine::ObjectRef& slot, std::string_view owner,
                                      std::string_view name) {
    if (engine::GameObject* object = slot.get()) return object;
    engine::LogWarning(std::string(owner) + ": the scene gave no " + std::string(name) +
                       "; that step is skipped");
    return nullptr;
}

inline void ShowSlot(const engine::ObjectRef& slot, bool shown, std::string_view owner,
                     std::string_view name) {
    if (engine::GameObject* object = SlotObject(slot, owner, name)) object->SetActive(shown);
}

}  // namespace game
