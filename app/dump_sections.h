#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace app {

// Adds bodies, looks, sounds, lights, widgets, counts, services and carousels to a dump.
void DumpObjectSections(engine::Scene& scene, nlohmann::json& out);

// Writes a path that starts with one of those keys; `mine` tells whether it did.
bool SetObjectPath(engine::Scene& scene, const std::string& path, const std::string& value,
                   bool& mine, std::string& error);

}  // namespace app
