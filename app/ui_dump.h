#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace app {

// The dump's view of the user interface: every screen (panel) shown or hidden, every
// control shown and enabled, the text of every label, by object name.
// `screenChildren` gives each screen's children by name, in order.
void DumpUi(engine::Scene& scene, nlohmann::json& out);

// `set controls.NAME.value V`: moves a slider to V (0 to 1) as a drag would.
bool SetSlider(engine::Scene& scene, const std::string& path, const std::string& value,
               std::string& error);

}  // namespace app
