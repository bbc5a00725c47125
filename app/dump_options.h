#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace app {

// The options screen as a player sees it (sections, titles, panels, the pages opened)
// and the tutorials (their flags, the panel shown and whether it can be left yet).
void DumpOptions(engine::Scene& scene, nlohmann::json& section);
void DumpTutorials(engine::Scene& scene, nlohmann::json& section);

}  // namespace app
