#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "app/dump_fields.h"

namespace engine {
class Scene;
}

namespace app {

// The scenery's components, each live one with its object's name and its fields: the
// plants (how many show, whose set dressed them, and each plant's sprite, place and
// shown flag), the parallax layers, the planets (with their place and size) and the
// opening cover (its steps and alpha).
nlohmann::json DumpScenery(engine::Scene& scene);

// Each parallax layer by its object's name, whose fields `set` writes
// (`set parallax.NAME.parallaxEffect 0.2`).
std::vector<Entry> ParallaxEntries(engine::Scene& scene);

}  // namespace app
