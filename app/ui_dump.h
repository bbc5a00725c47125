#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace app {

// The dump's view of the user interface: every screen (panel) shown or hidden, every
// control shown and enabled, the text of every label, by object name.
void DumpUi(engine::Scene& scene, nlohmann::json& out);

}  // namespace app
