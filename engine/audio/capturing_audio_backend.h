#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

// Hears what the game plays the way the sound card would and keeps it: which clip started
// on which frame and how loud, and the mono mix of every sound and the music, as the
// scene's clock runs. Tests check the stream where a sound starts; a short run can be
// written to a WAV file to listen to or to measure.
//
// The mix is float, full scale at ±1, with the sound card's kMixGain: a peak past 1 is
// what the sound card would clip.
// Like the SDL backend it mixes at most kVoices effects at once and lets a new one take
// the place of the oldest. A clip must outlive its sound here, as the library's clips do.
class CapturingAudioBackend final : public AudioBackend {
  public:
    static constexpr int kSampleRate = 44100;
    // The SDL backend's effect channels.
    static constexpr int kVoices = 15;
    static constexpr int kHistory = 256;

    struct Played {
        std::string clip;
        float volume = 0;  // as clamped
        int64_t frame = 0;
        double time = 0;  // unscaled seconds of the clock, when the sound starts
    };
    struct Level {
        float peak = 0;  // largest magnitude
        float rms = 0;
    };

    // Keeps the last `seconds` of the mix.
    explicit CapturingAudioBackend(double seconds = 30);

    VoiceId Play(const AudioClip& clip, float volume) override;
    void Stop(VoiceId voice) override;
    void PlayMusic(const AudioClip& clip, float volume) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;
    void StopAll() override;
    void SetClock(const Time* clock) override;

    // The last kHistory plays, oldest first.
    std::vector<Played> RecentPlays() const;
    int64_t playCount() const { return playCount_; }

    // The mix from `from` to `to` seconds of the clock, as far as it is still kept and
    // has happened: everything is mixed up to the clock's present first.
    std::vector<float> Samples(double from, double to);
    Level LevelBetween(double from, double to);
    // The earliest second still kept.
    double keptFrom() const;

  private:
    struct Voice {
        const AudioClip* clip = nullptr;
        float volume = 0;
        int64_t start = 0;  // absolute sample at which the clip's first sample sounds
        VoiceId id = 0;
    };

    int64_t Now() const;
    int64_t SampleAt(double seconds) const;
    // Mixes everything up to the clock's present into the ring.
    void CatchUp();
    static float SampleOf(const AudioClip& clip, int64_t offset, bool loop);
    static int64_t LengthOf(const AudioClip& clip);

    const Time* clock_ = nullptr;
    std::vector<float> ring_;
    int64_t mixed_ = 0;  // samples before this are in the ring
    std::array<Voice, kVoices> voices_{};
    Voice music_;
    VoiceId lastVoice_ = 0;
    std::vector<Played> log_;
    int64_t playCount_ = 0;
};

// Writes mono float samples (full scale ±1, clipped beyond) as 16-bit PCM WAV. False, with
// the reason in `error`, when the file cannot be written.
bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate,
              std::string& error);

}  // namespace engine
