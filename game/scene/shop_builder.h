#pragma once

namespace engine {
class Scene;
}

namespace game {

struct SceneParts;

// The shops above the start screen: the cape shop with its carousel, buy and equip
// buttons and purchase question; the star shop; their two buttons on the start screen.
// Built after the screens, whose start menu and text table it joins.
void BuildShop(engine::Scene& scene, SceneParts& parts);

}  // namespace game
