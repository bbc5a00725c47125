#pragma once

namespace engine {
class Scene;
}

namespace game {

struct SceneParts;

// The sounds that reach across the scene's parts, put in once everything else is built:
// the effects source as the menus' `audioManager`, and a click on every button.
void BuildSounds(engine::Scene& scene, SceneParts& parts);

}  // namespace game
