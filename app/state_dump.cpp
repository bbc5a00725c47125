/*
 * Shows a scene as JSON and changes single values in it by path. DumpState gathers the clock, tag
 * counts and the fields of each dumped component type, then lets the given sections add theirs;
 * SelectPaths picks nodes out of such a dump. SetPath works on the scene itself, trying its
 * special paths before it takes the path as Component.field. Reading and writing both go through
 * Component::Reflect, with a JsonWriter for the dump and a FieldSetter for a change.
 */
#include "app/state_dump.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/dump_fields.h"
#include "app/dump_sections.h"
#include "app/ui_dump.h"
#include "engine/core/scene.h"

namespace app {
namespace {

using nlohmann::json;

// The whole text must be a number, but infinity and NaN pass, so the caller has to check the
// range.
bool ParseFloat(const std::string& text, float& out) {
    double d = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = static_cast<float>(d);
    return true;
}

// The first dumped component of each type, in creation order.
template <class Visit>
void ForEachDumped(engine::Scene& scene, Visit visit) {
    // The dump and SetPath both walk through here, so a change reaches the same component whose
    // fields were shown, not a later one of its type.
    std::vector<const std::string*> seen;
    for (engine::Component* c : scene.components()) {
        if (!c->Dumped()) continue;
        const std::string& name = c->TypeName();
        bool known = false;
        for (const std::string* s : seen) known |= *s == name;
        if (known) continue;
        seen.push_back(&name);
        visit(name, *c);
    }
}

// The node a dotted path names, or null. At each level the longest key that the path
// starts with wins, since keys may hold dots themselves ("dirLight.intensity"); a list is
// entered by index ("Terrain.2"); '_' in the path stands for a space in a key.
const json* Find(const json& root, std::string_view path) {
    const json* node = &root;
    while (!path.empty()) {
        const json* next = nullptr;
        size_t taken = 0;
        if (node->is_object()) {
            // An exact key wins over the looser matching below.
            if (auto exact = node->find(std::string(path)); exact != node->end()) return &*exact;
            for (auto it = node->begin(); it != node->end(); ++it) {
                const std::string& key = it.key();
                if (NameMatches(key, path)) return &*it;
                // With keys 'a' and 'a.b', the path 'a.b.c' goes on through 'a.b', whichever comes
                // first in the object.
                size_t length = MatchPrefix(key, path);
                if (length != std::string_view::npos && length > taken) {
                    next = &*it;
                    taken = length;
                }
            }
        } else if (node->is_array()) {
            size_t dot = path.find('.');
            std::string_view digits = path.substr(0, dot);
            size_t index = 0;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            // Signs, trailing letters and an index past the end leave `next` null, so the path is
            // unknown.
            if (ec == std::errc() && end == digits.data() + digits.size() && index < node->size()) {
                if (dot == std::string_view::npos) return &(*node)[index];
                next = &(*node)[index];
                taken = dot;
            }
        }
        if (!next) return nullptr;
        node = next;
        // Drops the matched part and the dot after it: 'Terrain.2' leaves '2' for the list.
        path.remove_prefix(taken + 1);
    }
    return node;
}

}  // namespace

json DumpState(engine::Scene& scene, const std::vector<DumpSection>& sections) {
    json out;
    out["frame"] = scene.time().frameCount;
    out["time"] = Number(scene.time().time);
    out["timeScale"] = Number(scene.time().timeScale);
    json& objects = out["objects"] = json::object();
    for (std::string_view tag : {"Player", "Terrain", "Stars", "Mountain", "Thunder"})
        objects[std::string(tag)] = scene.FindAllWithTag(tag).size();
    ForEachDumped(scene, [&](const std::string& name, engine::Component& c) {
        json fields = json::object();
        JsonWriter writer(fields, /*nested=*/false);
        c.Reflect(writer);
        out[name] = std::move(fields);
    });
    // The sections run last and write into the same object, so they can see the component fields
    // and replace a key already there.
    for (const DumpSection& section : sections) section(scene, out);
    return out;
}

bool SelectPaths(const json& full, const std::vector<std::string>& paths, json& out,
                 std::string& error) {
    out = json::object();
    out["frame"] = full.at("frame");
    for (const std::string& path : paths) {
        const json* node = Find(full, path);
        if (!node) {
            error = "unknown path '" + path + "'";
            return false;
        }
        // The result is keyed by the path as the caller wrote it and stays flat, whatever the
        // depth of the node.
        out[path] = *node;
    }
    return true;
}

bool SetPath(engine::Scene& scene, const std::string& path, const std::string& value,
             std::string& error) {
    if (path == "timeScale") {
        // Far past the game's own 0 and 1 a frame would need more physics steps than it
        // can run; infinity and NaN would never end it.
        constexpr float kMaxTimeScale = 100;
        float scale = 0;
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        if (!ParseFloat(value, scale) || !(scale >= 0 && scale <= kMaxTimeScale)) {
            error = "timeScale needs a number from 0 to 100";
            return false;
        }
        scene.time().timeScale = scale;
        return true;
    }
    // This has to come before the read-only list, which refuses everything else under 'controls'.
    if (path.starts_with("controls.") && path.ends_with(".value"))
        return SetSlider(scene, path, value, error);
    // SetObjectPath reports through this flag whether the path was its kind; if not, its result is
    // ignored and the search goes on.
    bool objectPath = false;
    bool done = SetObjectPath(scene, path, value, objectPath, error);
    if (objectPath) return done;
    // Matches the name itself or anything below it: 'time' and 'time.x' are refused here,
    // 'timer.x' is not.
    for (const char* shown : {"frame", "time", "objects", "screens", "screenChildren", "controls",
                              "labels", "preferences"})
        if (path == shown || path.starts_with(std::string(shown) + ".")) {
            error = "'" + path + "' is read-only";
            return false;
        }
    // Splits at the first dot, so the field may hold dots itself: 'A.b.c' is field 'b.c' of type
    // 'A'.
    auto dot = path.find('.');
    if (dot == std::string::npos) {
        error = "unknown path '" + path + "' (expected Component.field or timeScale)";
        return false;
    }
    std::string type = path.substr(0, dot);
    std::string field = path.substr(dot + 1);
    bool typeFound = false;
    FieldSetter setter(field, value);
    ForEachDumped(scene, [&](const std::string& name, engine::Component& c) {
        if (name != type) return;
        typeFound = true;
        c.Reflect(setter);
    });
    if (!typeFound || !setter.found) {
        error = "unknown path '" + path + "'";
        return false;
    }
    // The field exists but would not take the value; the setter's own words say what it needs.
    if (!setter.error.empty()) {
        error = "'" + path + "' " + setter.error + ", not '" + value + "'";
        return false;
    }
    return true;
}

}  // namespace app
