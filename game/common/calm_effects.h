#pragma once

namespace engine {
class GameObject;
}

namespace game {

// With reduced motion an effect that flashes (a pickup's burst, the thunder jump's sparks)
// still runs, unseen: its particles draw the same random numbers, so the climb stays the one
// the seed gives. Does nothing without reduced motion or without particles.
void HideWhenCalm(engine::GameObject* effect);

}  // namespace game
