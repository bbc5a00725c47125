#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace app {

// Counts by component, beside the dump's counts by tag: live collectible stars ("Star"),
// thunder orbs ("KennenStar"), planets ("Planets"), shooting stars ("ShootingStar"),
// playing effect copies ("effects") and the star-field blocks ("starFieldBlocks").
void DumpCounts(engine::Scene& scene, nlohmann::json& section);
// Each of those effect copies: `name`, `template`, `parent` (null at the top) and
// `position` (x, y, z), in creation order.
void DumpEffects(engine::Scene& scene, nlohmann::json& section);

}  // namespace app
