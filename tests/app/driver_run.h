#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "tests/app/temp_dir.h"

namespace apptest {

// What a run of the real binary left: its exit code and everything it printed.
struct DriverRun {
    int exitCode;
    std::string out;
    std::string err;
};

inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the real binary headless the way every scenario test and review uses it, on `dir`'s
// own data folder; with a script it goes last, as --script FILE.
inline DriverRun RunDriver(const TempDir& dir, const std::string& args,
                           const std::optional<std::string>& script = std::nullopt) {
    std::string command = std::string(LUMIVALE_BINARY) + " --headless --data-dir " +
                          (dir.path() / "data").string() + " " + args;
    if (script) {
        std::ofstream(dir.path() / "script.txt", std::ios::binary) << *script;
        command += " --script " + (dir.path() / "script.txt").string();
    }
    command += " >" + (dir.path() / "out").string() + " 2>" + (dir.path() / "err").string();
    const int status = std::system(command.c_str());
    return {WEXITSTATUS(status), ReadAll(dir.path() / "out"), ReadAll(dir.path() / "err")};
}

}  // namespace apptest
