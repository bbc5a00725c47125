#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "app/dump_fields.h"

namespace engine {
class Scene;
}

namespace app {

// Every audio source by its object's name (a second source on one object is "Name~2"):
// its clip, whether it is heard now, its volume and mute.
std::vector<Entry> SoundEntries(engine::Scene& scene);

// The effects started lately, oldest first: frame, clip, the object that played it and the
// volume it was heard at (after mute and the effects volume).
void DumpPlayed(engine::Scene& scene, nlohmann::json& section);

// Every light by its object's name: kind, intensity and range.
std::vector<Entry> LightEntries(engine::Scene& scene);

}  // namespace app
