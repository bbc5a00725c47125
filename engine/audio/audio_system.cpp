/*
 * Routes a scene's sounds to one replaceable backend. Effects pass through PlayEffect, which notes
 * them in the play log before handing them on; the looping track passes through StartMusic,
 * SetMusicVolume and StopMusic, which also keep its owner, clip and volume. That kept state
 * decides whose calls count and lets a new backend take up the music. A backend other than the
 * null one sits behind a wrapper that fills in a clip's samples first.
 */
#include "engine/audio/audio_system.h"

#include <utility>

#include "engine/audio/null_audio_backend.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

// Hands every clip to the library to render before the real backend sees its samples.
class AudioSystem::RenderingBackend final : public AudioBackend {
  public:
    RenderingBackend(std::unique_ptr<AudioBackend> inner, ClipLibrary& clips)
        : inner_(std::move(inner)), clips_(clips) {}

    VoiceId Play(const AudioClip& clip, float volume) override {
        // Render fills the samples into this same object, so it has to run before inner_ reads
        // them. After a clip's first play it is only a failed lookup.
        clips_.Render(clip);
        return inner_->Play(clip, volume);
    }
    void Stop(VoiceId voice) override { inner_->Stop(voice); }
    void PlayMusic(const AudioClip& clip, float volume) override {
        clips_.Render(clip);
        inner_->PlayMusic(clip, volume);
    }
    void SetMusicVolume(float volume) override { inner_->SetMusicVolume(volume); }
    void StopMusic() override { inner_->StopMusic(); }
    void StopAll() override { inner_->StopAll(); }
    void SetClock(const Time* clock) override { inner_->SetClock(clock); }

  private:
    std::unique_ptr<AudioBackend> inner_;
    ClipLibrary& clips_;
};

AudioSystem::AudioSystem(Scene& scene)
    : scene_(scene), backend_(std::make_unique<NullAudioBackend>()) {
    backend_->SetClock(&scene_.time());
}

AudioSystem::~AudioSystem() {
    // backend_ is declared before clips_ and so outlives it; the sounds have to end here, while
    // the clips still exist.
    backend_->StopAll();
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // The old backend is silenced while it is still there, as the assignments below destroy it.
    backend_->StopAll();
    if (!backend)
        backend_ = std::make_unique<NullAudioBackend>();
    else if (dynamic_cast<NullAudioBackend*>(backend.get()))
        backend_ = std::move(backend);  // silent: it needs names, never samples
    else
        backend_ = std::make_unique<RenderingBackend>(std::move(backend), clips_);
    // The clock goes in before the music, since a backend may stamp the track's start with it.
    backend_->SetClock(&scene_.time());
    if (musicOwner_ && musicClip_) backend_->PlayMusic(*musicClip_, musicVolume_);
}

void AudioSystem::Play(std::string_view clipName, float volume) {
    // Get answers an unknown name with a silent clip and not null, so the dereference holds and
    // the play is still logged.
    PlayEffect(*clips_.Get(clipName), volume, nullptr);
}

VoiceId AudioSystem::PlayEffect(const AudioClip& clip, float volume, const Component* source) {
    const Time& clock = scene_.time();
    played_.Note(clock.frameCount, clock.unscaledTime, clip.name,
                 source ? std::string_view(source->gameObject().name()) : std::string_view(),
                 ClampVolume(volume));
    return backend_->Play(clip, volume);
}

void AudioSystem::StartMusic(const Component& owner, std::shared_ptr<const AudioClip> clip,
                             float volume) {
    // Without a clip the current track and its owner stay as they are.
    if (!clip) return;
    // The last caller wins: from here on the earlier owner's SetMusicVolume and StopMusic do
    // nothing.
    musicOwner_ = &owner;
    musicClip_ = std::move(clip);
    musicVolume_ = ClampVolume(volume);
    backend_->PlayMusic(*musicClip_, musicVolume_);
}

void AudioSystem::SetMusicVolume(const Component& owner, float volume) {
    if (!OwnsMusic(owner)) return;
    musicVolume_ = ClampVolume(volume);
    backend_->SetMusicVolume(musicVolume_);
}

void AudioSystem::StopMusic(const Component& owner) {
    if (!OwnsMusic(owner)) return;
    backend_->StopMusic();
    // With the owner cleared, a later SetBackend does not start the stopped track again.
    musicOwner_ = nullptr;
    musicClip_.reset();
}

}  // namespace engine
