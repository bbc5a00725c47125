/*
 * Plays clips through the SDL_mixer functions held in mix_. The constructor opens the device in
 * steps and sets open_ only once it is usable; while open_ is false, playback calls go to
 * fallback_. A clip is converted to the device's format on first use and cached as a chunk;
 * effects then take a channel from their group, while music loops on channel 0. Chunks point into
 * the cached sample data, so that data must outlive its chunk.
 */
#include "engine/audio/sdl_mixer_backend.h"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kRequestedRate = 44100;
constexpr int kRequestedChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kMixChannels = SdlMixerBackend::kChannels;
// Has to be 0, because reserving one channel in SDL_mixer sets aside the lowest one.
constexpr int kMusicChannel = 0;
constexpr int kEffectsGroup = 1;
constexpr size_t kMaxCachedClips = 128;

int MixVolume(float volume) {
    return static_cast<int>(std::lround(ClampVolume(volume) * kMixGain * MIX_MAX_VOLUME));
}

}  // namespace

SdlMixerBackend::SdlMixerBackend(const char* library) {
    std::string error;
    std::optional<MixerLibrary> mixer = OpenMixerLibrary(error, library);
    if (!mixer) {
        LogWarning("audio: " + error + "; playing silently");
        return;
    }
    mix_ = *mixer;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogWarning(std::string("audio: no sound device (") + SDL_GetError() +
                   "); playing silently");
        return;
    }
    // Set before the device is opened, so the destructor shuts the subsystem down even when a
    // later step fails.
    subsystemStarted_ = true;
    if (mix_.OpenAudio(kRequestedRate, AUDIO_S16SYS, kRequestedChannels, kBufferFrames) != 0) {
        LogWarning(std::string("audio: cannot open the sound device (") + Mix_GetError() +
                   "); playing silently");
        return;
    }
    // The device may run at another rate, format or channel count than requested, and Convert
    // works from these values. On failure the device is closed here, as the destructor does so
    // only when open_ is set.
    if (mix_.QuerySpec(&deviceRate_, &deviceFormat_, &deviceChannels_) == 0) {
        LogWarning("audio: the sound device did not report its format; playing silently");
        mix_.CloseAudio();
        return;
    }
    open_ = true;
    mix_.AllocateChannels(kMixChannels);
    // The music channel is never handed out to effects.
    mix_.ReserveChannels(1);
    mix_.GroupChannels(kMusicChannel + 1, kMixChannels - 1, kEffectsGroup);
}

SdlMixerBackend::~SdlMixerBackend() {
    if (open_) {
        // Channels stop first, then the chunks are freed, and the device closes last; the sample
        // buffers go afterwards with cache_.
        mix_.HaltChannel(-1);
        for (auto& [clip, entry] : cache_) FreeChunk(entry);
        mix_.CloseAudio();
    }
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::Convert(const AudioClip& clip, std::vector<uint8_t>& out) const {
    SDL_AudioCVT cvt;
    int built = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sampleRate, deviceFormat_,
                                  static_cast<Uint8>(deviceChannels_), deviceRate_);
    if (built < 0) {
        LogWarning("audio: cannot convert clip '" + clip.name + "' (" + SDL_GetError() + ")");
        return false;
    }
    const size_t bytes = clip.samples.size() * sizeof(int16_t);
    // SDL converts in place, so the buffer needs room for the largest stage: 1000 samples are 2000
    // bytes, and with a len_mult of 2 the buffer gets 4000. The final size, len_cvt, may be
    // smaller.
    out.assign(bytes * static_cast<size_t>(built ? cvt.len_mult : 1), 0);
    std::memcpy(out.data(), clip.samples.data(), bytes);
    if (built == 0) return true;
    cvt.buf = out.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) {
        LogWarning("audio: cannot convert clip '" + clip.name + "' (" + SDL_GetError() + ")");
        return false;
    }
    out.resize(static_cast<size_t>(cvt.len_cvt));
    return true;
}

void SdlMixerBackend::FreeChunk(CachedChunk& entry) {
    // Freeing a chunk also halts the channels still playing it.
    if (entry.chunk) mix_.FreeChunk(entry.chunk);
    entry.chunk = nullptr;
}

// Drops the clips that no channel is playing, the music's channel included. At most 16 entries can
// survive, one per channel.
void SdlMixerBackend::EvictIdle() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        bool playing = false;
        for (int channel = 0; channel < kMixChannels && !playing; ++channel)
            playing = mix_.Playing(channel) && mix_.GetChunk(channel) == it->second.chunk;
        if (playing) {
            ++it;
            continue;
        }
        FreeChunk(it->second);
        it = cache_.erase(it);
    }
}

Mix_Chunk* SdlMixerBackend::ChunkFor(const AudioClip& clip) {
    if (clip.samples.empty() || clip.sampleRate <= 0) return nullptr;
    auto found = cache_.find(&clip);
    if (found != cache_.end()) {
        CachedChunk& entry = found->second;
        if (entry.samples == clip.samples.data() && entry.count == clip.samples.size() &&
            entry.sampleRate == clip.sampleRate)
            return entry.chunk;
        // The clip's data is no longer what was converted, so a new chunk is made below; channels
        // still playing the old one fall silent.
        FreeChunk(entry);
        cache_.erase(found);
    }
    if (cache_.size() >= kMaxCachedClips) EvictIdle();

    CachedChunk entry;
    entry.samples = clip.samples.data();
    entry.count = clip.samples.size();
    entry.sampleRate = clip.sampleRate;
    if (!Convert(clip, entry.data) || entry.data.empty()) return nullptr;
    entry.chunk = mix_.QuickLoadRaw(entry.data.data(), static_cast<Uint32>(entry.data.size()));
    if (!entry.chunk) {
        LogWarning("audio: cannot load clip '" + clip.name + "' (" + Mix_GetError() + ")");
        return nullptr;
    }
    // The vector's buffer does not move when the entry is moved into the map.
    return cache_.emplace(&clip, std::move(entry)).first->second.chunk;
}

VoiceId SdlMixerBackend::Play(const AudioClip& clip, float volume) {
    if (!open_) return fallback_.Play(clip, volume);
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    // The volume is set before the channel starts, so no sound ever begins too loud.
    int channel = mix_.GroupAvailable(kEffectsGroup);
    // With the whole group busy, the effect that has played longest gives up its channel to the
    // new one.
    if (channel < 0) channel = mix_.GroupOldest(kEffectsGroup);
    if (channel < 0) return 0;
    mix_.HaltChannel(channel);
    mix_.Volume(channel, MixVolume(volume));
    if (mix_.PlayChannel(channel, chunk, 0) < 0) return 0;
    // Ids count up from 1, leaving 0 for no sound. Overwriting the slot also makes the id of a
    // displaced sound match nothing, so a late Stop cannot cut off its successor.
    channelVoice_[static_cast<size_t>(channel)] = ++lastVoice_;
    return lastVoice_;
}

void SdlMixerBackend::Stop(VoiceId voice) {
    if (!open_) return fallback_.Stop(voice);
    if (voice == 0) return;
    for (int channel = kMusicChannel + 1; channel < kMixChannels; ++channel) {
        VoiceId& playing = channelVoice_[static_cast<size_t>(channel)];
        if (playing != voice) continue;
        playing = 0;
        if (mix_.Playing(channel)) mix_.HaltChannel(channel);
    }
}

void SdlMixerBackend::PlayMusic(const AudioClip& clip, float volume) {
    if (!open_) return fallback_.PlayMusic(clip, volume);
    Mix_Chunk* chunk = ChunkFor(clip);
    // The old music stops even when the new clip gives no chunk, so a failed change leaves
    // silence.
    mix_.HaltChannel(kMusicChannel);
    if (!chunk) return;
    mix_.Volume(kMusicChannel, MixVolume(volume));
    mix_.PlayChannel(kMusicChannel, chunk, -1);
}

void SdlMixerBackend::SetMusicVolume(float volume) {
    if (!open_) return fallback_.SetMusicVolume(volume);
    mix_.Volume(kMusicChannel, MixVolume(volume));
}

void SdlMixerBackend::StopMusic() {
    if (!open_) return fallback_.StopMusic();
    mix_.HaltChannel(kMusicChannel);
}

void SdlMixerBackend::StopAll() {
    if (!open_) return fallback_.StopAll();
    mix_.HaltChannel(-1);
}

}  // namespace engine
