#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace app {

// Adds a part of the dump that lives outside the components (screens, labels, ...).
using DumpSection = std::function<void(engine::Scene&, nlohmann::json&)>;

// The whole observable state: frame, time, time scale, object counts by tag, the public
// fields of every dumped component under its type name, plus the extra sections (the
// world's objects, the interface, the preferences).
nlohmann::json DumpState(engine::Scene& scene, const std::vector<DumpSection>& sections);

// Picks dotted paths ("PlayerController.points", "bodies.Terrain.0.position.y") out of a
// full dump: list items by index, '_' for a space in a name. The frame is always kept so
// that lines can be told apart.
bool SelectPaths(const nlohmann::json& full, const std::vector<std::string>& paths,
                 nlohmann::json& out, std::string& error);

// Writes a plain value at a path the dump prints: "timeScale", "Component.field", or a
// value of an object section ("bodies.Player.position.x", "lights.Directional_Light.
// intensity"). Whatever the dump shows but cannot be set is refused as read-only.
bool SetPath(engine::Scene& scene, const std::string& path, const std::string& value,
             std::string& error);

}  // namespace app
