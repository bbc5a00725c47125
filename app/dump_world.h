#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace app {

// The cape's world: the sky's sprite, and the sprite swapper's last cape number with the
// sprite of each of its targets (the platform templates, which the looks leave out, the
// starting platforms, the mountains, the tree, its leaves, the ledge and the planet).
void DumpWorld(engine::Scene& scene, nlohmann::json& section);

}  // namespace app
