#pragma once

#include "game/scene/scene_index.h"

namespace engine {
class Scene;
}

namespace game {

// Registers every scene the app can load under its build index.
void RegisterScenes(engine::Scene& scene);

}  // namespace game
