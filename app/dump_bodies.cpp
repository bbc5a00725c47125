/*
 * Presents the moving bodies in two ways from one field walk, VisitBody: as JSON through a
 * JsonWriter, and as entries whose callbacks run the same walk with a visitor handed in later.
 * Both ways find their objects through Single and Lists, so an index in an entry's key is the
 * position in the dumped list while the scene stays unchanged. The entries hold plain object
 * pointers and must be used while those objects still exist.
 */
#include "app/dump_bodies.h"

#include <typeinfo>

#include "engine/core/scene.h"
#include "engine/physics/rigidbody.h"
#include "game/world/shadow.h"
#include "game/world/shooting_star.h"
#include "game/world/star.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Scene;

// Where the object comes from and where it is, then its body's fields as the body lists
// them. The position is read into locals and written back only when `set` changed it.
void VisitBody(GameObject& object, DumpVisitor& v) {
    v.ReadOnly("name", object.name());
    if (object.templateName().empty())
        v.Absent("template");
    else
        v.ReadOnly("template", object.templateName());
    if (GameObject* parent = object.transform().parent())
        v.ReadOnly("parent", parent->name());
    else
        v.Absent("parent");
    v.ReadOnlyFlag("shown", object.activeInHierarchy());

    engine::Vec3 at = object.transform().position();
    float x = at.x, y = at.y;
    v.Field("position.x", x);
    v.Field("position.y", y);
    // SetPosition takes the whole vector, so z is handed back as read: setting position.x to 5 at
    // (1, 2, 3) gives (5, 2, 3).
    if (x != at.x || y != at.y) object.transform().SetPosition({x, y, at.z});

    if (auto* body = object.GetComponent<engine::Rigidbody>())
        body->Reflect(v);
    else  // moved by its transform or not at all: no motion of its own to show
        ShowMissing<engine::Rigidbody>(v);
}

struct Group {
    const char* key;
    std::vector<GameObject*> objects;
};

// Goes by component, not by object: an object is added once for each matching component the scene
// returns.
template <class T>
std::vector<GameObject*> LiveOwnersOf(const Scene& scene) {
    std::vector<GameObject*> out;
    for (engine::Component* c : scene.ComponentsOfType(typeid(T)))
        if (Live(c->gameObject())) out.push_back(&c->gameObject());
    return out;
}

std::vector<GameObject*> LiveWithTag(const Scene& scene, std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* o : scene.FindAllWithTag(tag))
        if (Live(*o)) out.push_back(o);
    return out;
}

// No Live check here, unlike the lists below: whatever the scene finds is used, and null means it
// found nothing.
GameObject* Single(Scene& scene, bool player) {
    if (player) return scene.FindWithTag("Player");
    auto* shadow = scene.FindObjectOfType<game::Shadow>();
    return shadow ? &shadow->gameObject() : nullptr;
}

// Two kinds are found by tag and two by component. The order of objects within a list is the
// scene's own, and "Terrain.3" depends on it.
std::vector<Group> Lists(const Scene& scene) {
    return {{"Terrain", LiveWithTag(scene, "Terrain")},
            {"Star", LiveOwnersOf<game::Star>(scene)},
            {"Thunder", LiveWithTag(scene, "Thunder")},
            {"ShootingStar", LiveOwnersOf<game::ShootingStar>(scene)}};
}

nlohmann::json DumpOne(GameObject& object) {
    nlohmann::json fields = nlohmann::json::object();
    // Nested, so "position.x" and "position.y" land as x and y inside one "position" object.
    JsonWriter writer(fields, /*nested=*/true);
    VisitBody(object, writer);
    return fields;
}

}  // namespace

void DumpBodies(Scene& scene, nlohmann::json& section) {
    section = nlohmann::json::object();
    for (bool player : {true, false}) {
        GameObject* object = Single(scene, player);
        // The key is written even without an object, with null as its value, so a reader can count
        // on both names.
        section[player ? "Player" : "Shadow"] = object ? DumpOne(*object) : nlohmann::json();
    }
    for (const Group& group : Lists(scene)) {
        nlohmann::json list = nlohmann::json::array();
        for (GameObject* object : group.objects) list.push_back(DumpOne(*object));
        section[group.key] = std::move(list);
    }
}

std::vector<Entry> BodyEntries(Scene& scene) {
    std::vector<Entry> entries;
    // A missing Player or Shadow gets no entry at all here, while the dump shows null for it.
    for (bool player : {true, false})
        if (GameObject* object = Single(scene, player))
            entries.push_back({player ? "Player" : "Shadow",
                               [object](DumpVisitor& v) { VisitBody(*object, v); }});
    for (const Group& group : Lists(scene))
        for (size_t i = 0; i < group.objects.size(); ++i) {
            GameObject* object = group.objects[i];
            // Indexes start at 0, so the first platform is "Terrain.0". "Terrain.1" cannot catch a
            // path meant for "Terrain.12", because MatchPrefix wants a dot right after the key.
            entries.push_back({std::string(group.key) + "." + std::to_string(i),
                               [object](DumpVisitor& v) { VisitBody(*object, v); }});
        }
    return entries;
}

}  // namespace app
