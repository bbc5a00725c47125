#include "app/dump_sounds.h"

#include <typeinfo>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"
#include "engine/render/light.h"

namespace app {
namespace {

// Entries for every live component of type T, keyed by object name.
template <class T, class Visit>
std::vector<Entry> ByObjectName(engine::Scene& scene, Visit visit) {
    std::vector<Entry> entries;
    UniqueNames names;
    for (engine::Component* c : scene.ComponentsOfType(typeid(T))) {
        T* typed = static_cast<T*>(c);
        entries.push_back({names.Next(c->gameObject().name()),
                           [typed, visit](DumpVisitor& v) { visit(*typed, v); }});
    }
    return entries;
}

}  // namespace

std::vector<Entry> SoundEntries(engine::Scene& scene) {
    return ByObjectName<engine::AudioSource>(
        scene, [](engine::AudioSource& source, DumpVisitor& v) { source.Reflect(v); });
}

void DumpPlayed(engine::Scene& scene, nlohmann::json& section) {
    section = nlohmann::json::array();
    for (const engine::PlayLog::Entry& e : scene.System<engine::AudioSystem>().played().Recent())
        section.push_back({{"frame", e.frame},
                           {"clip", std::string(e.clipName())},
                           {"source", std::string(e.sourceName())},
                           {"volume", e.volume}});
}

std::vector<Entry> LightEntries(engine::Scene& scene) {
    return ByObjectName<engine::Light>(
        scene, [](engine::Light& light, DumpVisitor& v) { light.Reflect(v); });
}

}  // namespace app
