#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Where the game's drawings, palettes, sound recipes and fonts may live, most wanted first.
struct AssetSearch {
    std::string fromEnvironment;          // LUMIVALE_ASSETS; empty when unset
    std::filesystem::path executableDir;  // empty when the system cannot say
    std::filesystem::path sourceTree;     // the folder the build came from; empty for none
};

struct AssetLocation {
    enum class Source { kNone, kEnvironment, kBesideExecutable, kInstallPrefix, kSourceTree };
    std::filesystem::path folder;  // empty when nothing was found
    Source source = Source::kNone;
    std::string error;  // why nothing was found, naming every place looked at
};

// LUMIVALE_ASSETS wins outright (a wrong value is an error, not a reason to look
// elsewhere); then <exe dir>/assets as a build tree has it, <exe dir>/../share/lumivale/assets
// as an install has it, and only then the source tree. A folder counts when it holds sprites/.
AssetLocation FindAssetFolder(const AssetSearch& search);

// The search this process makes: the environment as it is now, the running executable's
// folder and the source tree compiled in.
AssetSearch ProcessAssetSearch();

// The asset folder every loader reads from. The environment is read on each call (tests
// point it elsewhere); the rest is looked up once. Says once on the log when it falls back
// to the source tree or finds nothing (then the result is empty).
std::filesystem::path AssetFolder();

}  // namespace engine
