/*
 * Checks how the asset folder is chosen, first by calling the search on made-up folder layouts,
 * then by starting the real binary. The table test builds a new root for each row and compares the
 * source, the folder and part of the error text. The two program tests go through RunProgram,
 * which runs a shell command and returns the exit code with the text of standard error, and that
 * text shows which folder was read or why the start was refused.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/platform/asset_paths.h"
#include "tests/app/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Source = engine::AssetLocation::Source;

// One layout of folders under a throwaway root: the program sits in root/bin.
TEST(AssetPaths, LooksInOrderAndSaysWhereItLookedWhenNothingIsThere) {
    struct Case {
        const char* name;
        std::vector<const char*> folders;  // made under the root
        const char* environment;           // under the root; null for unset
        Source source;
        const char* found;  // under the root; null when nothing is found
        const char* error;
    };
    // The rows take away the strongest candidate one step at a time but leave weaker ones on disk,
    // so a match proves the order and not just that a folder was found. For instance, "an install
    // prefix" still has src/assets/sprites, and share/lumivale/assets must win over it.
    const Case cases[] = {
        {"the environment wins",
         {"env", "bin/assets/sprites", "src/assets/sprites"},
         "env",
         Source::kEnvironment,
         "env",
         ""},
        {"a wrong environment is an error, not a hint",
         {"bin/assets/sprites", "src/assets/sprites"},
         "missing",
         Source::kNone,
         nullptr,
         "LUMIVALE_ASSETS names"},
        {"beside the program",
         {"bin/assets/sprites", "share/lumivale/assets/sprites", "src/assets/sprites"},
         nullptr,
         Source::kBesideExecutable,
         "bin/assets",
         ""},
        {"an install prefix",
         {"share/lumivale/assets/sprites", "src/assets/sprites"},
         nullptr,
         Source::kInstallPrefix,
         "share/lumivale/assets",
         ""},
        {"a folder without drawings does not count",
         {"bin/assets/sounds", "src/assets/sprites"},
         nullptr,
         Source::kSourceTree,
         "src/assets",
         ""},
        {"nothing anywhere", {"bin"}, nullptr, Source::kNone, nullptr, "bin/assets, "},
    };
    for (const Case& c : cases) {
        apptest::TempDir dir;
        // Path equality compares the text of two paths, not the folders on disk. Links in the root
        // are resolved first, and both the search input and the expected folder are built from
        // that one form.
        const fs::path root = fs::canonical(dir.path());
        for (const char* folder : c.folders) fs::create_directories(root / folder);
        engine::AssetSearch search;
        // A null row leaves this field as AssetSearch sets it up. The "missing" row passes a path
        // that no row creates.
        if (c.environment) search.fromEnvironment = (root / c.environment).string();
        search.executableDir = root / "bin";
        search.sourceTree = root / "src" / "assets";
        engine::AssetLocation location = engine::FindAssetFolder(search);
        EXPECT_EQ(location.source, c.source) << c.name;
        EXPECT_EQ(location.folder, c.found ? root / c.found : fs::path()) << c.name;
        EXPECT_NE(location.error.find(c.error), std::string::npos)
            << c.name << ": " << location.error;
        if (!c.found) {
            EXPECT_NE(location.error.find("LUMIVALE_ASSETS"), std::string::npos) << c.name;
        }
    }
}

struct ProgramRun {
    int exitCode;
    std::string err;
};

// Runs the program for two frames through the shell. `env -u` first drops any LUMIVALE_ASSETS
// inherited from whoever runs the tests, then the assignment in `environment`, if there is one,
// sets it again for this run.
ProgramRun RunProgram(const fs::path& program, const fs::path& dir,
                      const std::string& environment) {
    const fs::path err = dir / "err";
    std::string command = "env -u LUMIVALE_ASSETS " + environment + " " + program.string() +
                          " --headless --frames 2 --data-dir " + (dir / "data").string() +
                          " >/dev/null 2>" + err.string();
    int status = std::system(command.c_str());
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    // std::system gives back a wait status, from which WEXITSTATUS takes the exit code.
    return {WEXITSTATUS(status), text.str()};
}

// A copy of the program and its assets, moved away from the build: it plays with the
// assets beside it (one sound left out shows which folder it read), not the source tree's.
TEST(AssetPaths, AMovedProgramFindsTheAssetsBesideIt) {
    struct Layout {
        const char* program;
        const char* assets;
    };
    for (Layout layout : {Layout{"game/lumivale", "game/assets"},
                          Layout{"prefix/bin/lumivale", "prefix/share/lumivale/assets"}}) {
        apptest::TempDir dir;
        const fs::path program = dir.path() / layout.program;
        fs::create_directories(program.parent_path());
        std::error_code linkError;
        // A hard link avoids copying the binary but cannot cross file systems. The overload with
        // an error code reports that instead of throwing, and the copy takes over.
        fs::create_hard_link(LUMIVALE_BINARY, program, linkError);
        if (linkError) fs::copy_file(LUMIVALE_BINARY, program);
        // Only the parent is made here, since the recursive copy creates the last folder itself.
        fs::create_directories((dir.path() / layout.assets).parent_path());
        fs::copy(LUMIVALE_ASSET_DIR, dir.path() / layout.assets, fs::copy_options::recursive);
        fs::remove(dir.path() / layout.assets / "sounds" / "jump.txt");

        ProgramRun run = RunProgram(program, dir.path(), "");
        EXPECT_EQ(run.exitCode, 0) << layout.program << ": " << run.err;
        EXPECT_NE(run.err.find("no sound clip named 'jump'"), std::string::npos)
            << layout.program << " read other assets: " << run.err;
        EXPECT_EQ(run.err.find("source tree"), std::string::npos) << run.err;
    }
}

TEST(AssetPaths, AWrongEnvironmentStopsTheProgramWithAReason) {
    apptest::TempDir dir;
    // Nothing creates "nowhere" in this folder, so the variable names a path that does not exist.
    ProgramRun run = RunProgram(LUMIVALE_BINARY, dir.path(),
                                "LUMIVALE_ASSETS=" + (dir.path() / "nowhere").string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("LUMIVALE_ASSETS names '" + (dir.path() / "nowhere").string() +
                           "', which is not a folder"),
              std::string::npos)
        << run.err;
}

}  // namespace
