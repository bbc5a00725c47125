#include "game/scene/demo_scene.h"

#include "engine/core/scene.h"

namespace game {

void BuildDemoScene(engine::Scene& scene) {
    scene.Create("Ground");
}

}  // namespace game
