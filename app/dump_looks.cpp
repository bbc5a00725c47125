#include "app/dump_looks.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"

namespace app {
namespace {

using engine::GameObject;

void VisitLook(GameObject& object, DumpVisitor& v) {
    VisitShownAndActive(object, v);
    if (auto* renderer = object.GetComponent<engine::SpriteRenderer>()) renderer->Reflect(v);
    if (auto* animator = object.GetComponent<engine::Animator>()) {
        // Its set under the name the game gave it, with the rest of its fields.
        PrefixedVisitor animated(v, "animator.");
        animator->Reflect(animated);
    }
}

}  // namespace

std::vector<Entry> LookEntries(engine::Scene& scene) {
    std::vector<Entry> entries;
    UniqueNames names;
    for (engine::Component* c : scene.components()) {
        GameObject& object = c->gameObject();
        // One entry per object: at its renderer, or at an animator that has none.
        bool renderer = dynamic_cast<engine::SpriteRenderer*>(c) != nullptr;
        bool lone = dynamic_cast<engine::Animator*>(c) != nullptr &&
                    !object.GetComponent<engine::SpriteRenderer>();
        if (!renderer && !lone) continue;
        if (renderer && c != object.GetComponent<engine::SpriteRenderer>()) continue;
        GameObject* target = &object;
        entries.push_back(
            {names.Next(object.name()), [target](DumpVisitor& v) { VisitLook(*target, v); }});
    }
    return entries;
}

}  // namespace app
