/*
 * Counts what is in the world by component type and lists the running effect copies. DumpCounts
 * and DumpEffects share the filter in ForEachEffectCopy, so for the same scene state the "effects"
 * number equals the length of the effects list.
 */
#include "app/dump_counts.h"

#include <typeinfo>

#include "app/dump_fields.h"
#include "engine/core/scene.h"
#include "engine/render/particle_system.h"
#include "game/world/kennen_star.h"
#include "game/world/planets.h"
#include "game/world/shooting_star.h"
#include "game/world/star.h"

namespace app {
namespace {

// Live gives a bool, which adds 1 or 0. Components are counted, not objects, so two of the type on
// one object count as two.
template <class T>
int LiveCount(const engine::Scene& scene) {
    int n = 0;
    for (engine::Component* c : scene.ComponentsOfType(typeid(T))) n += Live(c->gameObject());
    return n;
}

// An effect copy is a particle system made from a template and seen now; a star's own
// pickup sparkle counts while it plays.
template <class Visit>
void ForEachEffectCopy(const engine::Scene& scene, Visit visit) {
    for (engine::Component* c : scene.ComponentsOfType(typeid(engine::ParticleSystem))) {
        const engine::GameObject& object = c->gameObject();
        // A particle system whose object has no template name is passed over, even when it is
        // live.
        if (Live(object) && !object.templateName().empty()) visit(object);
    }
}

}  // namespace

void DumpEffects(engine::Scene& scene, nlohmann::json& section) {
    section = nlohmann::json::array();
    ForEachEffectCopy(scene, [&](const engine::GameObject& object) {
        const engine::Vec3 at = object.transform().position();
        const engine::GameObject* parent = object.transform().parent();
        // Both arms of the parent choice are made JSON values, so they share one type and a
        // missing parent comes out as null.
        section.push_back(
            {{"name", object.name()},
             {"template", object.templateName()},
             {"parent", parent ? nlohmann::json(parent->name()) : nlohmann::json(nullptr)},
             {"position", {{"x", Number(at.x)}, {"y", Number(at.y)}, {"z", Number(at.z)}}}});
    });
}

void DumpCounts(engine::Scene& scene, nlohmann::json& section) {
    int effects = 0;
    ForEachEffectCopy(scene, [&](const engine::GameObject&) { ++effects; });
    // The star-field count takes whatever the tag lookup returns; the counts by component pass
    // through Live first.
    section = {{"Star", LiveCount<game::Star>(scene)},
               {"KennenStar", LiveCount<game::KennenStar>(scene)},
               {"Planets", LiveCount<game::Planets>(scene)},
               {"ShootingStar", LiveCount<game::ShootingStar>(scene)},
               {"effects", effects},
               // Each block of the star-field backdrop carries one "Stars" sensor.
               {"starFieldBlocks", scene.FindAllWithTag("Stars").size()}};
}

}  // namespace app
