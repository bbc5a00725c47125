#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace app {

// The run being recorded (frames, events, bytes), the one being watched and its verdict,
// the ghost (where it is, the height it shows, whose run it is) and the day's climb.
void DumpReplay(engine::Scene& scene, nlohmann::json& out);

}  // namespace app
