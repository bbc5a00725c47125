#pragma once

namespace engine {
class Scene;
}

namespace game {

struct SceneParts;

// The advertising object with its wrapper, the local provider's banner strip and card, and
// the controls that ask for rewarded advertisements: the free stars of the star shop and
// the doubling and the revival of the death screen.
void BuildServices(engine::Scene& scene, SceneParts& parts);

}  // namespace game
