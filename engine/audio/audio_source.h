#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioSystem;

// Plays a clip through the scene's AudioSystem. A looping source is the music: it keeps
// playing, and later changes to its volume or mute reach the sound at once (a fade is a
// routine lowering `volume` frame by frame).
class AudioSource : public ComponentOf<AudioSource> {
  public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    AudioSource() = default;
    // A copy has the settings but not the playing state: it has not played anything yet.
    AudioSource(const AudioSource& other);

    // A one-shot plays now unless muted or at volume 0, cutting short this source's own
    // one-shot if that is still going: a source has one voice, so a sound asked for again
    // every physics step restarts instead of piling up. A looping source takes over the
    // music; while muted or at 0 it waits and starts once it can be heard.
    void Play();
    // Another clip over whatever this source plays, at its volume times `volumeScale`; it
    // neither cuts nor is cut by Play.
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);
    // Ends this source's music; a one-shot already started plays to its end.
    void Stop();

    // Whether something of this source is heard now: its music, or a one-shot that has
    // not yet run its length (in real time, as sound goes on through a pause).
    bool playing() const;

    void Awake() override;
    void Update() override;
    void OnRemove() override;
    void Reflect(FieldVisitor& visitor) override;

  private:
    float EffectiveVolume() const;
    AudioSystem& audio() const;

    bool musicRequested_ = false;
    float sentVolume_ = -1;    // the music volume the backend has, -1 before the music starts
    double oneShotEnds_ = -1;  // unscaled time at which the last one-shot has played out
    uint64_t voice_ = 0;       // the backend's id of the last one-shot of Play
};

}  // namespace engine
