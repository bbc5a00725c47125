#pragma once

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"

namespace engine {

// Where sounds go: the sound card, or a recorder for tests and headless runs.
// Volumes are 0..1; out-of-range values are clamped and NaN is silence.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // A one-shot sound effect; several may overlap.
    virtual void Play(const AudioClip& clip, float volume) = 0;
    // The one looping track; starting another replaces it.
    virtual void PlayMusic(const AudioClip& clip, float volume) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void StopMusic() = 0;
    virtual void StopAll() = 0;
};

inline float ClampVolume(float volume) {
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace engine
