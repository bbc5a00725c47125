#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/audio_clip.h"

namespace engine {

struct Time;

// One started effect, to stop it by; 0 is none.
using VoiceId = uint64_t;

// Where sounds go: the sound card, or a recorder for tests and headless runs.
// Volumes are 0..1; out-of-range values are clamped and NaN is silence.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // A one-shot sound effect; several may overlap.
    virtual VoiceId Play(const AudioClip& clip, float volume) = 0;
    // Cuts one effect short; one that has already played out, or 0, is ignored.
    virtual void Stop(VoiceId voice) = 0;
    // The one looping track; starting another replaces it.
    virtual void PlayMusic(const AudioClip& clip, float volume) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void StopMusic() = 0;
    virtual void StopAll() = 0;
    // The scene's clock, for a backend that notes when each sound started; null unsets it.
    virtual void SetClock(const Time* /*clock*/) {}
};

// Every sound reaches the speakers at this share of its volume. The game often has the
// music, a jump, a chime, a crack and the Shadow's throb sounding at once: at full volume
// they would add up past full scale and clip, and with this headroom they do not.
inline constexpr float kMixGain = 0.55f;

inline float ClampVolume(float volume) {
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace engine
