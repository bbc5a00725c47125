#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "app/dump_fields.h"

namespace engine {
class Scene;
}

namespace app {

// The games service: whether the player is signed in, and every unlock and score call.
void DumpServices(engine::Scene& scene, nlohmann::json& section);
std::vector<Entry> ServiceEntries(engine::Scene& scene);

}  // namespace app
