/*
 * Picks the folder the game's assets are read from. AssetFolder reads the environment on each
 * call: a non-empty LUMIVALE_ASSETS is judged alone by FindAssetFolder, otherwise one result,
 * worked out on first use, is returned from a static. FindAssetFolder takes its candidates from
 * the AssetSearch it is given and logs nothing; AssetFolder turns its error text into log lines.
 */
#include "engine/platform/asset_paths.h"

#include <SDL.h>

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/core/log.h"

#ifndef LUMIVALE_ASSET_DIR
#define LUMIVALE_ASSET_DIR ""
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

bool IsFolder(const fs::path& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

// An empty folder would make this the relative path "sprites" in the working directory, so
// consider drops empty folders before asking.
bool HoldsAssets(const fs::path& folder) {
    return IsFolder(folder / "sprites");
}

// Symbolic links resolved, so that the build tree's link and the folder it points at read
// as one place in every message and comparison.
fs::path Resolved(const fs::path& folder) {
    std::error_code error;
    fs::path real = fs::canonical(folder, error);
    return error ? folder.lexically_normal() : real;
}

fs::path ExecutableDir() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error && !self.empty()) return self.parent_path();
    // Reached when /proc/self/exe cannot be read. SDL allocates the string, so it is copied into a
    // path before SDL_free.
    if (char* base = SDL_GetBasePath()) {
        fs::path dir(base);
        SDL_free(base);
        return dir;
    }
    return {};
}

}  // namespace

AssetLocation FindAssetFolder(const AssetSearch& search) {
    using Source = AssetLocation::Source;
    AssetLocation found;
    // A non-empty override ends the search here either way. It needs only to be a folder; the
    // sprites/ test is for the places below.
    if (!search.fromEnvironment.empty()) {
        if (IsFolder(search.fromEnvironment)) {
            found.folder = search.fromEnvironment;
            found.source = Source::kEnvironment;
        } else {
            found.error =
                "LUMIVALE_ASSETS names '" + search.fromEnvironment + "', which is not a folder";
        }
        return found;
    }
    std::string tried;
    auto consider = [&](const fs::path& folder, Source source) {
        // After the first hit later calls do nothing, so the order of the calls is the order of
        // preference.
        if (folder.empty() || found.source != Source::kNone) return;
        if (HoldsAssets(folder)) {
            found.folder = Resolved(folder);
            found.source = source;
            return;
        }
        tried += (tried.empty() ? "" : ", ") + folder.lexically_normal().string();
    };
    if (fs::path exe = search.executableDir; !exe.empty()) {
        // Untrimmed, the parent of "/usr/bin/" is "/usr/bin", and the install place would come out
        // as /usr/bin/share/lumivale/assets instead of /usr/share/lumivale/assets.
        if (!exe.has_filename()) exe = exe.parent_path();  // "/usr/bin/" as SDL gives it
        consider(exe / "assets", Source::kBesideExecutable);
        consider(exe.parent_path() / "share" / "lumivale" / "assets", Source::kInstallPrefix);
    }
    consider(search.sourceTree, Source::kSourceTree);
    if (found.source == Source::kNone)
        found.error = "cannot find the game's assets (looked in " +
                      (tried.empty() ? std::string("no place") : tried) +
                      "); set LUMIVALE_ASSETS to the folder that holds sprites/ and sounds/";
    return found;
}

AssetSearch ProcessAssetSearch() {
    AssetSearch search;
    if (const char* env = std::getenv("LUMIVALE_ASSETS")) search.fromEnvironment = env;
    search.executableDir = ExecutableDir();
    search.sourceTree = LUMIVALE_ASSET_DIR;
    return search;
}

fs::path AssetFolder() {
    const char* env = std::getenv("LUMIVALE_ASSETS");
    if (env != nullptr && *env != '\0') {
        AssetSearch search;
        search.fromEnvironment = env;
        AssetLocation location = FindAssetFolder(search);
        if (location.folder.empty()) {
            // Once per wrong value: every drawing asks, and one line says it all.
            static std::mutex mutex;
            // Holds just the last wrong value: going from one wrong value to another and back logs
            // again.
            static std::string reported;
            std::lock_guard lock(mutex);
            if (reported != env) {
                reported = env;
                LogError("assets: " + location.error);
            }
        }
        return location.folder;
    }
    // Runs once, even with several threads calling. A failed search is kept too, so assets put in
    // place later are not seen until a restart.
    static const AssetLocation located = [] {
        AssetSearch search = ProcessAssetSearch();
        // ProcessAssetSearch reads the environment again; clearing it keeps the stored result
        // independent of it.
        search.fromEnvironment.clear();
        AssetLocation location = FindAssetFolder(search);
        if (location.folder.empty())
            LogError("assets: " + location.error);
        else if (location.source == AssetLocation::Source::kSourceTree)
            LogWarning("assets: none beside the program; using the source tree's " +
                       location.folder.string());
        return location;
    }();
    return located.folder;
}

}  // namespace engine
