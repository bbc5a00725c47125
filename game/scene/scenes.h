#pragma once

#include "game/common/scene_index.h"

namespace engine {
class Scene;
}

namespace game {

// The engine's systems and the game's own, in their fixed order: the app and the test
// scenes set a scene up with this before anything is built in it.
void AddSystems(engine::Scene& scene);

// Registers every scene the app can load under its build index; the game scene's loads go
// through the replay desk (AddSystems adds it).
void RegisterScenes(engine::Scene& scene);

}  // namespace game
