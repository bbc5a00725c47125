#include "engine/platform/data_folder.h"

#include <SDL.h>

#include "engine/platform/file_io.h"

namespace engine {
namespace {

constexpr const char* kOrganisation = "Lumivale";
constexpr const char* kApplication = "Lumivale";

std::optional<std::string> SdlPrefPath(std::string* error) {
    char* path = SDL_GetPrefPath(kOrganisation, kApplication);
    if (!path) {
        if (error) *error = std::string("cannot find the per-user data folder: ") + SDL_GetError();
        return std::nullopt;
    }
    std::string copy = path;
    SDL_free(path);
    return copy;
}

}  // namespace

std::optional<std::string> ResolveDataFolder(std::string_view override, std::string* error) {
    std::optional<std::string> folder =
        override.empty() ? SdlPrefPath(error) : std::optional<std::string>(override);
    if (!folder) return std::nullopt;
    while (folder->size() > 1 && folder->back() == '/') folder->pop_back();

    std::string reason;
    if (!CreateFolders(*folder, &reason)) {
        if (error) *error = "the data folder cannot be used: " + reason;
        return std::nullopt;
    }
    return folder;
}

}  // namespace engine
