/*
 * Plays a component's clip either as a one-shot effect or as the looping music track, both through
 * the scene's AudioSystem. Play chooses the path by the loop flag; for a loop, Update then passes
 * on volume and mute changes, and starts a track that was silent when requested. sentVolume_ links
 * the two: negative means no track has been started, otherwise it is the volume last sent. Another
 * source may take the music over, so ownership is checked before its volume is changed.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

// Copies the settings only. The voice, end time and music request stay behind, so a copy never
// controls a sound the original started.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other),
      clip(other.clip),
      volume(other.volume),
      loop(other.loop),
      mute(other.mute),
      playOnAwake(other.playOnAwake) {}

AudioSystem& AudioSource::audio() const {
    return scene().System<AudioSystem>();
}

float AudioSource::EffectiveVolume() const {
    return mute ? 0.0f : ClampVolume(volume);
}

void AudioSource::Play() {
    if (!clip) {
        LogWarning("AudioSource on '" + gameObject().name() + "' has no clip to play");
        return;
    }
    if (!loop) {
        if (EffectiveVolume() > 0) {
            AudioSystem& system = audio();
            const double now = scene().time().unscaledTime;
            // Restarting cuts off this source's previous effect, but only before its expected end.
            // Sounds from PlayOneShot are not tracked here and may overlap.
            if (voice_ != 0 && now < oneShotEnds_) system.StopEffect(voice_);
            voice_ = system.PlayEffect(*clip, EffectiveVolume(), this);
            oneShotEnds_ = now + clip->Length();
        }
        return;
    }
    musicRequested_ = true;
    sentVolume_ = -1;
    if (EffectiveVolume() <= 0) {
        // The track starts in Update once it can be heard; until then none of ours plays.
        audio().StopMusic(*this);
        return;
    }
    audio().StartMusic(*this, clip, EffectiveVolume());
    sentVolume_ = EffectiveVolume();
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    const float heard = EffectiveVolume() * ClampVolume(volumeScale);
    if (heard > 0) audio().PlayEffect(oneShot, heard, this);
}

void AudioSource::Stop() {
    if (musicRequested_) audio().StopMusic(*this);
    musicRequested_ = false;
    sentVolume_ = -1;
}

bool AudioSource::playing() const {
    if (loop) return musicRequested_ && audio().OwnsMusic(*this) && sentVolume_ > 0;
    return scene().time().unscaledTime < oneShotEnds_;
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    if (!musicRequested_) return;
    const float wanted = EffectiveVolume();
    if (wanted == sentVolume_) return;
    AudioSystem& system = audio();
    if (sentVolume_ < 0) {
        // Still silent or without a clip: sentVolume_ stays negative, so the next Update tries
        // again.
        if (wanted <= 0 || !clip) return;
        system.StartMusic(*this, clip, wanted);
    } else if (!system.OwnsMusic(*this)) {
        // Another loop took the music over; this one has stopped.
        musicRequested_ = false;
        sentVolume_ = -1;
        return;
    } else {
        system.SetMusicVolume(*this, wanted);
    }
    sentVolume_ = wanted;
}

void AudioSource::OnRemove() {
    if (musicRequested_) {
        // The system is looked up as a pointer and tested, so removal also works when the scene
        // has no audio system.
        if (AudioSystem* system = scene().FindSystem<AudioSystem>()) system->StopMusic(*this);
    }
    musicRequested_ = false;
}

void AudioSource::Reflect(FieldVisitor& visitor) {
    if (clip)
        visitor.ReadOnly("clip", std::string_view(clip->name));
    else
        visitor.Absent("clip");
    visitor.ReadOnlyFlag("playing", playing());
    visitor.ReadOnlyFlag("loop", loop);
    visitor.Field("volume", volume);
    visitor.Field("mute", mute);
}

}  // namespace engine
