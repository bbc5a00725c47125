#pragma once

namespace engine {
class Scene;
}

namespace game {

// A small scene that shows the engine at work: a body falling onto a box, a trigger
// area, a routine and a template copied a few times.
void BuildDemoScene(engine::Scene& scene);

}  // namespace game
