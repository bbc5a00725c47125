/*
 * Turns an override or the environment into the path of a folder that exists. ResolveDataFolder
 * reads the two variables only when the override is empty and passes them to PerUserDataFolder,
 * which works on strings alone and touches no disk. The private creation step has to run before
 * CreateFolders, which would otherwise make the missing parts with default permissions.
 */
#include "engine/platform/data_folder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/file_io.h"

namespace engine {
namespace {

constexpr const char* kOrganisation = "Lumivale";
constexpr const char* kApplication = "Lumivale";

bool IsAbsolute(const char* path) {
    return path && path[0] == '/';
}

// Each missing part is made for its owner alone: the save is nobody else's business.
void CreatePrivately(const std::filesystem::path& folder) {
    // The result of mkdir is ignored: a part that exists already keeps its mode, and a real
    // failure shows up in CreateFolders afterwards.
    std::filesystem::path made;
    for (const std::filesystem::path& part : folder) {
        made /= part;
        ::mkdir(made.c_str(), 0700);
    }
}

}  // namespace

std::optional<std::string> PerUserDataFolder(const char* xdgDataHome, const char* home,
                                             std::string* error) {
    // A bare "/" shrinks to an empty string, so the joins below give "/.local/share" and not
    // "//.local/share".
    auto withoutSeparator = [](std::string path) {
        while (!path.empty() && path.back() == '/') path.pop_back();
        return path;
    };
    std::string base;
    if (IsAbsolute(xdgDataHome)) {
        base = withoutSeparator(xdgDataHome);
    } else if (IsAbsolute(home)) {
        base = withoutSeparator(home) + "/.local/share";
    } else {
        if (error)
            *error =
                "cannot find the per-user data folder: neither XDG_DATA_HOME nor HOME names an "
                "absolute folder";
        return std::nullopt;
    }
    return base + "/" + kOrganisation + "/" + kApplication;
}

std::optional<std::string> ResolveDataFolder(std::string_view override, std::string* error) {
    std::optional<std::string> folder =
        override.empty()
            ? PerUserDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), error)
            : std::optional<std::string>(override);
    // The trimming below stops at one character: "/data//" becomes "/data", but "/" stays "/".
    if (!folder) return std::nullopt;
    while (folder->size() > 1 && folder->back() == '/') folder->pop_back();
    if (override.empty()) CreatePrivately(*folder);

    std::string reason;
    if (!CreateFolders(*folder, &reason)) {
        if (error) *error = "the data folder cannot be used: " + reason;
        return std::nullopt;
    }
    return folder;
}

}  // namespace engine
