#pragma once

namespace engine {
class AudioSource;
class Scene;
}  // namespace engine

namespace game {

// The music plays from the main camera's source; null in a scene without one.
engine::AudioSource* MusicSource(engine::Scene& scene);

// Every source of the scene but the music plays at the effects volume: the ones the scene
// was built with and the templates' own, so that a platform or an orb copied later sounds
// as loud as the rest. A source added tomorrow follows without being named here.
void SetEffectsVolume(engine::Scene& scene, float volume);

}  // namespace game
