#include "app/dump_looks.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/render/animation_set.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "game/capes/cape_table.h"
#include "game/common/cape.h"
#include "game/common/character_state.h"
#include "game/world/broken_platform.h"

namespace app {
namespace {

using engine::AnimationSet;
using engine::GameObject;

// The set under the name of the field that holds it: the character's per-cape sets, a
// breaking platform's per-cape ones; any other by its states.
std::string SetName(engine::Scene& scene, const GameObject& object, const AnimationSet* set) {
    if (!set) return {};
    if (auto* pc = game::FindCharacter(scene)) {
        for (const game::CapeRow& cape : game::kCapes)
            if (pc->capeAnimators[cape.cape].get() == set) return std::string(cape.animatorField);
    }
    if (auto* breaking = object.GetComponent<game::BrokenPlatform>())
        for (size_t cape = 0; cape < breaking->animations.size(); ++cape)
            if (breaking->animations[cape].get() == set)
                return "animations[" + std::to_string(cape) + "]";
    std::string states;
    for (int i = 0; i < set->stateCount(); ++i) states += (i ? ", " : "(") + set->state(i).name;
    return states + ")";
}

// The animator's fields under "animator.", and its set by the name the game gives it.
void VisitAnimator(engine::Scene& scene, engine::Animator& animator, DumpVisitor& out) {
    PrefixedVisitor v(out, "animator.");
    animator.Reflect(v);
    if (const AnimationSet* set = animator.controller().get())
        v.ReadOnly("set", SetName(scene, animator.gameObject(), set));
    else
        v.Absent("set");
}

void VisitLook(GameObject& object, DumpVisitor& v) {
    VisitShownAndActive(object, v);
    if (auto* renderer = object.GetComponent<engine::SpriteRenderer>()) renderer->Reflect(v);
    if (auto* animator = object.GetComponent<engine::Animator>())
        VisitAnimator(object.scene(), *animator, v);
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
