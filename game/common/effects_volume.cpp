/*
 * Sets one volume on the scene's sound effects and leaves the music alone, telling the two apart
 * by place: the music is the audio source on the main camera's object.
 */
#include "game/common/effects_volume.h"

#include <memory>
#include <typeinfo>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"

namespace game {

engine::AudioSource* MusicSource(engine::Scene& scene) {
    engine::Camera* camera = engine::Camera::main(scene);
    return camera ? camera->GetComponent<engine::AudioSource>() : nullptr;
}

void SetEffectsVolume(engine::Scene& scene, float volume) {
    // Null without a main camera or a source on it; then no source is spared below.
    const engine::AudioSource* music = MusicSource(scene);
    for (engine::Component* component : scene.ComponentsOfType(typeid(engine::AudioSource)))
        if (component != music) static_cast<engine::AudioSource*>(component)->volume = volume;
    // Template objects are walked separately, and here no source is exempt as music.
    scene.ForEachTemplateObject([&](const engine::GameObject& object) {
        for (const std::unique_ptr<engine::Component>& component : object.components())
            if (auto* source = dynamic_cast<engine::AudioSource*>(component.get()))
                source->volume = volume;
    });
}

}  // namespace game
