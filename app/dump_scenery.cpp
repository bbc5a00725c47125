#include "app/dump_scenery.h"

#include <typeinfo>

#include "app/dump_fields.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "game/world/parallax.h"
#include "game/world/planets.h"
#include "game/world/start_fade.h"
#include "game/world/vegetation_generation.h"

namespace app {
namespace {

using nlohmann::json;

json Place(const engine::GameObject& object) {
    const engine::Vec3 at = object.transform().position();
    return {{"x", Number(at.x)}, {"y", Number(at.y)}};
}

// The component's own fields, by its table, under the name of the object it sits on.
json Fields(engine::Component& component) {
    json fields = json::object();
    JsonWriter writer(fields, /*nested=*/false);
    component.Reflect(writer);
    fields["object"] = component.gameObject().name();
    return fields;
}

json Plant(const engine::ObjectRef& plant) {
    if (!plant) return nullptr;
    const auto* look = plant->GetComponent<engine::SpriteRenderer>();
    return {{"sprite", look && look->sprite ? json(look->sprite->name) : json()},
            {"shown", plant->activeSelf()},
            {"localX", Number(plant->transform().localPosition().x)}};
}

// Live ones only; with `hiddenToo` also those whose object is hidden (the cover hides
// itself when it is done, and is still worth seeing).
template <class T, class Extra>
json Each(engine::Scene& scene, Extra extra, bool hiddenToo = false) {
    json list = json::array();
    for (engine::Component* c : scene.ComponentsOfType(typeid(T))) {
        const engine::GameObject& object = c->gameObject();
        if (hiddenToo ? object.removalPending() : !Live(object)) continue;
        json fields = Fields(*c);
        extra(static_cast<T&>(*c), fields);
        list.push_back(std::move(fields));
    }
    return list;
}

}  // namespace

json DumpScenery(engine::Scene& scene) {
    json section = json::object();
    section["vegetation"] =
        Each<game::VegetationGeneration>(scene, [](game::VegetationGeneration& v, json& out) {
            json plants = json::array();
            for (const engine::ObjectRef& plant : v.vegetationSprites)
                plants.push_back(Plant(plant));
            out["vegetationSprites"] = std::move(plants);
        });
    section["parallax"] = Each<game::Parallax>(
        scene, [](game::Parallax& p, json& out) { out["position"] = Place(p.gameObject()); });
    section["planets"] = Each<game::Planets>(scene, [](game::Planets& p, json& out) {
        out["position"] = Place(p.gameObject());
        const engine::Vec3 scale = p.transform().localScale();
        out["scale"] = {{"x", Number(scale.x)}, {"y", Number(scale.y)}, {"z", Number(scale.z)}};
    });
    section["startFade"] = Each<game::StartFade>(
        scene,
        [](game::StartFade& f, json& out) {
            const auto* image = f.GetComponent<engine::Image>();
            out["alpha"] = image ? Number(image->color.a) : json();
            out["shown"] = f.gameObject().activeSelf();
        },
        /*hiddenToo=*/true);
    return section;
}

std::vector<Entry> ParallaxEntries(engine::Scene& scene) {
    std::vector<Entry> entries;
    UniqueNames names;
    for (engine::Component* c : scene.ComponentsOfType(typeid(game::Parallax))) {
        auto* layer = static_cast<game::Parallax*>(c);
        entries.push_back({names.Next(c->gameObject().name()), [layer](DumpVisitor& v) {
                               layer->Reflect(v);
                               const engine::Vec3 at = layer->transform().position();
                               v.ReadOnly("position.x", at.x);
                               v.ReadOnly("position.y", at.y);
                           }});
    }
    return entries;
}

}  // namespace app
