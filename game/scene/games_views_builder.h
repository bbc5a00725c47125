#pragma once

namespace engine {
class Scene;
}

namespace game {

// The local games service's achievements and leaderboard screens, over the options screen.
void BuildGamesViews(engine::Scene& scene);

}  // namespace game
