/*
 * Fills a table of SDL_mixer function pointers, so that callers make the same calls however the
 * library got into the process. Under Emscripten the entries are the linked-in functions and
 * opening cannot fail. Elsewhere the library is loaded at run time and its calls are looked up by
 * name; the caller gets a full table or nullopt with the error set.
 */
#include "engine/audio/mixer_library.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

const char kMixerLibraryName[] = "SDL2_mixer (linked in)";

std::optional<MixerLibrary> OpenMixerLibrary(std::string&, const char*) {
    // The entries go by position and must keep the order of MixerLibrary's members. Several share
    // one signature, such as GroupAvailable and GroupOldest, so swapping them would still compile.
    return MixerLibrary{&Mix_OpenAudio,        &Mix_QuerySpec,       &Mix_CloseAudio,
                        &Mix_AllocateChannels, &Mix_ReserveChannels, &Mix_GroupChannels,
                        &Mix_GroupAvailable,   &Mix_GroupOldest,     &Mix_QuickLoad_RAW,
                        &Mix_FreeChunk,        &Mix_PlayChannel,     &Mix_HaltChannel,
                        &Mix_Playing,          &Mix_GetChunk,        &Mix_Volume};
}

#else

// SDL names its libraries by their major version: every SDL_mixer 2 is this file.
static_assert(SDL_MIXER_MAJOR_VERSION == 2, "the library name below is SDL_mixer 2's");
const char kMixerLibraryName[] = "libSDL2_mixer-2.0.so.0";

namespace {

// Finds `symbol` in `handle` as the type of `call`; the first symbol the library lacks is
// kept in `missing`.
template <typename Call>
void Find(void* handle, const char* symbol, Call& call, const char*& missing) {
    // The loader knows no types: the cast trusts that `symbol` names the function `call` was
    // declared from.
    call = reinterpret_cast<Call>(dlsym(handle, symbol));
    if (!call && !missing) missing = symbol;
}

}  // namespace

std::optional<MixerLibrary> OpenMixerLibrary(std::string& error, const char* name) {
    // RTLD_NOW makes unresolved functions fail here and not at a first call during play;
    // RTLD_LOCAL keeps the library's symbols from serving libraries loaded later.
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Reading dlerror clears it, so it is read once and kept; it may be null, which a
        // std::string must not be built from.
        const char* reason = dlerror();
        error =
            std::string("cannot load ") + name + " (" + (reason ? reason : "no reason given") + ")";
        return std::nullopt;
    }
    MixerLibrary mixer;
    const char* missing = nullptr;
    Find(handle, "Mix_OpenAudio", mixer.OpenAudio, missing);
    Find(handle, "Mix_QuerySpec", mixer.QuerySpec, missing);
    Find(handle, "Mix_CloseAudio", mixer.CloseAudio, missing);
    Find(handle, "Mix_AllocateChannels", mixer.AllocateChannels, missing);
    Find(handle, "Mix_ReserveChannels", mixer.ReserveChannels, missing);
    Find(handle, "Mix_GroupChannels", mixer.GroupChannels, missing);
    Find(handle, "Mix_GroupAvailable", mixer.GroupAvailable, missing);
    Find(handle, "Mix_GroupOldest", mixer.GroupOldest, missing);
    Find(handle, "Mix_QuickLoad_RAW", mixer.QuickLoadRaw, missing);
    Find(handle, "Mix_FreeChunk", mixer.FreeChunk, missing);
    Find(handle, "Mix_PlayChannel", mixer.PlayChannel, missing);
    Find(handle, "Mix_HaltChannel", mixer.HaltChannel, missing);
    Find(handle, "Mix_Playing", mixer.Playing, missing);
    Find(handle, "Mix_GetChunk", mixer.GetChunk, missing);
    Find(handle, "Mix_Volume", mixer.Volume, missing);
    if (missing) {
        error = std::string(name) + " has no " + missing + ": it is no SDL_mixer 2 library";
        // The pointers already found would dangle after this, so the partly filled table is
        // dropped with the library.
        dlclose(handle);
        return std::nullopt;
    }
    // The handle is not closed, as the returned pointers lead into the loaded library.
    return mixer;
}

#endif

}  // namespace engine
