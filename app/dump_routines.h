#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace app {

// The routines waiting to resume, in start order: `name` (the function, "Fade"), `owner` (the
// object that started it), `waits` ("frame", "seconds" or "until", a condition) and, for a
// frame wait, the `frame` it resumes in, for a timed one the `seconds` asked for and the
// scaled time `until` it sleeps.
void DumpRoutines(engine::Scene& scene, nlohmann::json& section);

}  // namespace app
