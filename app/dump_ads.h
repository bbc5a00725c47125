#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace app {

// The advertising provider (what is on screen, what is loaded, the last events) and the
// clock the free stars read.
void DumpAds(engine::Scene& scene, nlohmann::json& section);

}  // namespace app
