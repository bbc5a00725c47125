#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace app {

// The scenery's components, each live one with its object's name and its fields: the
// plants (how many show, whose set dressed them, and each plant's sprite, place and
// shown flag), the parallax layers, the planets (with their place and size) and the
// opening cover (its steps and alpha).
nlohmann::json DumpScenery(engine::Scene& scene);

}  // namespace app
