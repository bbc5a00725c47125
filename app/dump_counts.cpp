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

template <class T>
int LiveCount(const engine::Scene& scene) {
    int n = 0;
    for (engine::Component* c : scene.ComponentsOfType(typeid(T))) n += Live(c->gameObject());
    return n;
}

}  // namespace

void DumpCounts(engine::Scene& scene, nlohmann::json& section) {
    // An effect copy is a particle system made from a template and seen now; a star's
    // own pickup sparkle counts while it plays.
    int effects = 0;
    for (engine::Component* c : scene.ComponentsOfType(typeid(engine::ParticleSystem))) {
        const engine::GameObject& object = c->gameObject();
        effects += Live(object) && !object.templateName().empty();
    }
    section = {{"Star", LiveCount<game::Star>(scene)},
               {"KennenStar", LiveCount<game::KennenStar>(scene)},
               {"Planets", LiveCount<game::Planets>(scene)},
               {"ShootingStar", LiveCount<game::ShootingStar>(scene)},
               {"effects", effects},
               // Each block of the star-field backdrop carries one "Stars" sensor.
               {"starFieldBlocks", scene.FindAllWithTag("Stars").size()}};
}

}  // namespace app
