#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class Traductions;
struct SceneParts;

// The controls panel (keys, reduced motion, high contrast), opened from a button in the
// options screen's sound section, and the high-contrast plates behind the run's score and
// stars. Builds after the run screen and with the options screen.
void BuildComfortPanel(engine::Scene& scene, SceneParts& parts, engine::GameObject& soundSection,
                       Traductions* texts);

}  // namespace game
