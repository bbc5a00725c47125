#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/mixer_library.h"
#include "engine/audio/null_audio_backend.h"

namespace engine {

// Plays through SDL_mixer (`library`, opened as the backend is made). Effects share a pool of
// channels; the music is a looping chunk on a channel of its own. Without SDL_mixer or a sound
// device (none present, or SDL refuses) it logs a warning once and then records plays like
// the null backend, so the game runs on.
class SdlMixerBackend : public AudioBackend {
  public:
    // The music's channel and fifteen for effects.
    static constexpr int kChannels = 16;

    explicit SdlMixerBackend(const char* library = kMixerLibraryName);
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;
    ~SdlMixerBackend() override;

    VoiceId Play(const AudioClip& clip, float volume) override;
    void Stop(VoiceId voice) override;
    void PlayMusic(const AudioClip& clip, float volume) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;
    void StopAll() override;
    void SetClock(const Time* clock) override { fallback_.SetClock(clock); }

    // Whether a device is open; when not, `fallback()` holds what was asked.
    bool open() const { return open_; }
    const NullAudioBackend& fallback() const { return fallback_; }
    size_t cachedChunks() const { return cache_.size(); }

  private:
    // A clip converted to the device's format. The clip's address is the key; the sample
    // buffer and size are checked too, in case a freed clip's address is reused.
    struct CachedChunk {
        const int16_t* samples = nullptr;
        size_t count = 0;
        int sampleRate = 0;
        std::vector<uint8_t> data;
        Mix_Chunk* chunk = nullptr;
    };

    Mix_Chunk* ChunkFor(const AudioClip& clip);
    bool Convert(const AudioClip& clip, std::vector<uint8_t>& out) const;
    void EvictIdle();
    void FreeChunk(CachedChunk& entry);

    MixerLibrary mix_;
    bool open_ = false;
    bool subsystemStarted_ = false;
    int deviceRate_ = 0;
    uint16_t deviceFormat_ = 0;
    int deviceChannels_ = 0;
    std::unordered_map<const AudioClip*, CachedChunk> cache_;
    // What each channel was last started with, so a stop reaches only its own sound.
    std::array<VoiceId, kChannels> channelVoice_{};
    VoiceId lastVoice_ = 0;
    NullAudioBackend fallback_;
};

}  // namespace engine
