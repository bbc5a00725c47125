#include "engine/audio/audio_system.h"

#include <utility>

#include "engine/audio/null_audio_backend.h"

namespace engine {

AudioSystem::AudioSystem(Scene& /*scene*/) : backend_(std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() {
    backend_->StopAll();
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_->StopAll();
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    if (musicOwner_ && musicClip_) backend_->PlayMusic(*musicClip_, musicVolume_);
}

void AudioSystem::Play(std::string_view clipName, float volume) {
    backend_->Play(*clips_.Get(clipName), volume);
}

void AudioSystem::StartMusic(const Component& owner, std::shared_ptr<const AudioClip> clip,
                             float volume) {
    if (!clip) return;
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
    musicOwner_ = nullptr;
    musicClip_.reset();
}

}  // namespace engine
