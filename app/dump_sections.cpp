#include "app/dump_sections.h"

#include <array>

#include "app/dump_ads.h"
#include "app/dump_bodies.h"
#include "app/dump_counts.h"
#include "app/dump_fields.h"
#include "app/dump_look.h"
#include "app/dump_looks.h"
#include "app/dump_options.h"
#include "app/dump_routines.h"
#include "app/dump_scenery.h"
#include "app/dump_services.h"
#include "app/dump_shop.h"
#include "app/dump_sounds.h"
#include "app/dump_widgets.h"
#include "app/dump_world.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"

namespace app {
namespace {

using engine::Scene;
using nlohmann::json;

template <std::vector<Entry> (*Entries)(Scene&)>
void DumpKeyed(Scene& scene, json& section) {
    section = DumpEntries(Entries(scene));
}

template <std::vector<Entry> (*Entries)(Scene&)>
bool SetKeyed(Scene& scene, std::string_view path, const std::string& value,
              const std::string& shown, std::string& error) {
    return SetInEntries(Entries(scene), path, value, shown, error);
}

void DumpWidgets(Scene& scene, json& section) {
    section = {{"images", DumpEntries(ImageEntries(scene))},
               {"labels", DumpEntries(LabelEntries(scene))}};
}

bool SetWidget(Scene& scene, std::string_view path, const std::string& value,
               const std::string& shown, std::string& error) {
    if (size_t n = MatchPrefix("images", path); n != std::string_view::npos)
        return SetInEntries(ImageEntries(scene), path.substr(n + 1), value, shown, error);
    if (size_t n = MatchPrefix("labels", path); n != std::string_view::npos)
        return SetInEntries(LabelEntries(scene), path.substr(n + 1), value, shown, error);
    error = "unknown path '" + shown + "' (widgets.images.NAME... or widgets.labels.NAME...)";
    return false;
}

// The main camera's position, z included, which `set` moves.
std::vector<Entry> CameraEntries(Scene& scene) {
    engine::Camera* camera = engine::Camera::main(scene);
    if (!camera) return {};
    return {{"position", [camera](DumpVisitor& v) {
                 const engine::Vec3 at = camera->transform().position();
                 engine::Vec3 wanted = at;
                 v.Field("x", wanted.x);
                 v.Field("y", wanted.y);
                 v.Field("z", wanted.z);
                 if (wanted.x != at.x || wanted.y != at.y || wanted.z != at.z)
                     camera->transform().SetPosition(wanted);
             }}};
}

// A part of the dump that shows objects of the world and lets `set` write what it shows.
struct ObjectSection {
    const char* key;
    void (*dump)(Scene& scene, json& section);
    // Writes `value` at `path` below the key; null when nothing in it can be set.
    bool (*set)(Scene& scene, std::string_view path, const std::string& value,
                const std::string& shown, std::string& error);
};

constexpr std::array kSections = {
    ObjectSection{"bodies", DumpBodies, SetKeyed<BodyEntries>},
    ObjectSection{"looks", DumpKeyed<LookEntries>, SetKeyed<LookEntries>},
    ObjectSection{"sounds", DumpKeyed<SoundEntries>, SetKeyed<SoundEntries>},
    ObjectSection{"played", DumpPlayed, nullptr},
    ObjectSection{"lights", DumpKeyed<LightEntries>, SetKeyed<LightEntries>},
    ObjectSection{"widgets", DumpWidgets, SetWidget},
    ObjectSection{"counts", DumpCounts, nullptr},
    ObjectSection{"effects", DumpEffects, nullptr},
    ObjectSection{"routines", DumpRoutines, nullptr},
    ObjectSection{"camera", DumpKeyed<CameraEntries>, SetKeyed<CameraEntries>},
    ObjectSection{"parallax", DumpKeyed<ParallaxEntries>, SetKeyed<ParallaxEntries>},
    ObjectSection{"services", DumpServices, SetKeyed<ServiceEntries>},
    ObjectSection{"carousels", DumpKeyed<CarouselEntries>, SetKeyed<CarouselEntries>},
    ObjectSection{"options", DumpOptions, nullptr},
    ObjectSection{"tutorials", DumpTutorials, nullptr},
    ObjectSection{"world", DumpWorld, nullptr},
    ObjectSection{"ads", DumpAds, nullptr},
    ObjectSection{"look", DumpLook, nullptr},
};

}  // namespace

void DumpObjectSections(Scene& scene, json& out) {
    for (const ObjectSection& section : kSections) section.dump(scene, out[section.key]);
}

bool SetObjectPath(Scene& scene, const std::string& path, const std::string& value, bool& mine,
                   std::string& error) {
    mine = true;
    for (const ObjectSection& section : kSections) {
        size_t n = MatchPrefix(section.key, path);
        if (n == std::string_view::npos) {
            if (path == section.key) {
                error = "'" + path + "' holds many values: name one of them";
                return false;
            }
            continue;
        }
        if (!section.set) {
            error = "'" + path + "' is read-only";
            return false;
        }
        return section.set(scene, std::string_view(path).substr(n + 1), value, path, error);
    }
    mine = false;
    return false;
}

}  // namespace app
