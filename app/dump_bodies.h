#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/dump_fields.h"

namespace engine {
class Scene;
}

namespace app {

// Where the moving things of the climb are and how they move: the character ("Player"),
// the Shadow, and every live platform ("Terrain"), star ("Star"), thunder orb ("Thunder")
// and shooting star ("ShootingStar"), one list each in creation order.
void DumpBodies(engine::Scene& scene, nlohmann::json& section);
// The same bodies keyed as `set` names them: "Player", "Shadow", "Terrain.3", ...
std::vector<Entry> BodyEntries(engine::Scene& scene);

}  // namespace app
