/*
 * Makes no sound but records what it was asked to play: recent effects in a ring, the state of the
 * music, and counts of stops. playCount_ ties the effects together, giving the next slot, the id
 * handed out and the range that RecentPlays and LastPlay read.
 */
#include "engine/audio/null_audio_backend.h"

#include "engine/core/time.h"

namespace engine {

VoiceId NullAudioBackend::Play(const AudioClip& clip, float volume) {
    PlayRecord& slot = ring_[playCount_ % kHistory];
    slot.clip = clip.name;
    slot.volume = ClampVolume(volume);
    slot.frame = clock_ ? clock_->frameCount : 0;
    ++playCount_;
    // Ids count plays, so none is 0.
    return static_cast<VoiceId>(playCount_);
}

void NullAudioBackend::Stop(VoiceId voice) {
    // Only ids already handed out count; whether the effect would still be sounding is not known
    // here.
    if (voice > 0 && voice <= static_cast<VoiceId>(playCount_)) ++stopCount_;
}

void NullAudioBackend::PlayMusic(const AudioClip& clip, float volume) {
    music_.playing = true;
    music_.clip = clip.name;
    music_.volume = ClampVolume(volume);
    ++music_.starts;
}

void NullAudioBackend::SetMusicVolume(float volume) {
    music_.volume = ClampVolume(volume);
}

void NullAudioBackend::StopMusic() {
    // The clip, volume and number of starts stay readable after the stop.
    music_.playing = false;
}

void NullAudioBackend::StopAll() {
    music_.playing = false;
    ++stopAllCount_;
}

std::vector<NullAudioBackend::PlayRecord> NullAudioBackend::RecentPlays() const {
    std::vector<PlayRecord> plays;
    int64_t first = playCount_ > kHistory ? playCount_ - kHistory : 0;
    for (int64_t i = first; i < playCount_; ++i) plays.push_back(ring_[i % kHistory]);
    return plays;
}

NullAudioBackend::PlayRecord NullAudioBackend::LastPlay() const {
    // The newest play sits one behind the next slot; before any play a blank record comes back.
    return playCount_ > 0 ? ring_[(playCount_ - 1) % kHistory] : PlayRecord{};
}

}  // namespace engine
