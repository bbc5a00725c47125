#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/audio_backend.h"
#include "engine/audio/clip_library.h"
#include "engine/audio/play_log.h"
#include "engine/core/scene_system.h"

namespace engine {

class Component;
class Scene;

// The scene's sound service: the clip library and the backend that plays them. It starts
// with the null backend; the app swaps in the SDL one and loads the clips at start-up.
// Only one looping track plays at a time; the source that started it owns it.
// A backend that makes sound renders each clip's samples on the clip's first play; the
// null backend only notes names, so a headless run renders none.
class AudioSystem : public SceneSystem {
  public:
    explicit AudioSystem(Scene& scene);
    ~AudioSystem() override;

    // A null pointer puts the null backend back. The music moves to the new backend.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // What sources play through: the null backend itself, or the given one behind a step
    // that renders each clip before it reaches it.
    AudioBackend& backend() { return *backend_; }
    ClipLibrary& clips() { return clips_; }

    // A one-shot effect by clip name, for code that has no source at hand.
    void Play(std::string_view clipName, float volume = 1);
    // A one-shot on behalf of `source` (null for none), noted in the play log.
    VoiceId PlayEffect(const AudioClip& clip, float volume, const Component* source);
    void StopEffect(VoiceId voice) { backend_->Stop(voice); }
    // The effects started lately: frame, clip, volume and the object that played each.
    const PlayLog& played() const { return played_; }

    // --- the looping track, on behalf of its source -----------------------------
    void StartMusic(const Component& owner, std::shared_ptr<const AudioClip> clip, float volume);
    // These do nothing unless `owner` started the track that is playing.
    void SetMusicVolume(const Component& owner, float volume);
    void StopMusic(const Component& owner);
    bool OwnsMusic(const Component& owner) const { return musicOwner_ == &owner; }

  private:
    class RenderingBackend;

    Scene& scene_;
    std::unique_ptr<AudioBackend> backend_;
    ClipLibrary clips_;
    PlayLog played_;
    const Component* musicOwner_ = nullptr;
    std::shared_ptr<const AudioClip> musicClip_;
    float musicVolume_ = 0;
};

}  // namespace engine
