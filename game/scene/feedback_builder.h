#pragma once

namespace engine {
class Scene;
}  // namespace engine

namespace game {

struct SceneParts;

// What makes jumps, landings and deaths felt: the landing dust, the perfect-jump pop, the
// camera shake and the Shadow's cover. Built last, after every screen it stands over.
void BuildFeedback(engine::Scene& scene, SceneParts& parts);

}  // namespace game
