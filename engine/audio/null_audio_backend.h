#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

// Plays nothing and remembers what it was asked to play. Memory stays fixed however
// long a headless run goes: counters plus the most recent plays.
class NullAudioBackend : public AudioBackend {
  public:
    static constexpr int kHistory = 64;

    struct PlayRecord {
        std::string clip;
        float volume = 0;   // as clamped
        int64_t frame = 0;  // of the scene's clock, 0 without one
    };
    struct MusicState {
        bool playing = false;
        std::string clip;
        float volume = 0;
        int64_t starts = 0;  // PlayMusic calls
    };

    VoiceId Play(const AudioClip& clip, float volume) override;
    void Stop(VoiceId voice) override;
    void PlayMusic(const AudioClip& clip, float volume) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;
    void StopAll() override;
    void SetClock(const Time* clock) override { clock_ = clock; }

    // The last kHistory plays, oldest first.
    std::vector<PlayRecord> RecentPlays() const;
    // The newest play, or an empty record when nothing played yet.
    PlayRecord LastPlay() const;
    int64_t playCount() const { return playCount_; }
    int64_t stopAllCount() const { return stopAllCount_; }
    // Stop calls for effects this backend started.
    int64_t stopCount() const { return stopCount_; }
    const MusicState& music() const { return music_; }

  private:
    std::array<PlayRecord, kHistory> ring_;
    int64_t playCount_ = 0;
    int64_t stopAllCount_ = 0;
    int64_t stopCount_ = 0;
    MusicState music_;
    const Time* clock_ = nullptr;
};

}  // namespace engine
