#pragma once

#include <SDL_mixer.h>

#include <optional>
#include <string>

namespace engine {

// The SDL_mixer calls the sound backend makes. On the desktop SDL_mixer is opened when a
// sound device is wanted, not linked: Debian's build of it links the players of every music
// format (MIDI with its sound fonts, MOD, FLAC, MP3, Opus, Vorbis) and what they need in turn,
// two dozen libraries that took a quarter of the instructions of a start without sound
// (headless runs, the tests, the tools) to load. The game plays only its own samples. In the
// browser SDL_mixer is linked in and these are its own functions.
struct MixerLibrary {
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_ReserveChannels) ReserveChannels = nullptr;
    decltype(&Mix_GroupChannels) GroupChannels = nullptr;
    decltype(&Mix_GroupAvailable) GroupAvailable = nullptr;
    decltype(&Mix_GroupOldest) GroupOldest = nullptr;
    decltype(&Mix_QuickLoad_RAW) QuickLoadRaw = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_GetChunk) GetChunk = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
};

// The SDL_mixer the game was built against, by the name the system's loader knows it by.
extern const char kMixerLibraryName[];

// Opens SDL_mixer (`name`, the built one by default) and finds its calls. It stays open for
// the rest of the process, as SDL keeps its audio thread. nullopt, with `error` naming the
// library and the loader's reason or the call it lacks, when that fails.
std::optional<MixerLibrary> OpenMixerLibrary(std::string& error,
                                             const char* name = kMixerLibraryName);

}  // namespace engine
