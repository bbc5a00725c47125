#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace app {

// How the game is made readable: the world's lighting, the run's strip, the modal panels
// (which one is in view), the faces the labels are set in and the start screen's layout,
// each size, colour and ratio as chosen.
void DumpLook(engine::Scene& scene, nlohmann::json& section);

}  // namespace app
