#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Everything the command line can ask for.
struct Options {
    bool headless = false;
    uint64_t seed = 1;
    int fps = 60;
    int screenWidth = 1080;
    int screenHeight = 1920;
    bool screenGiven = false;
    std::string dataDir;
    std::string lang;
    bool device = false;
    std::string script;  // a file, or "-" for standard input
    int64_t frames = -1;
    std::string screenshot;
    std::string scene = "game";
    bool bot = false;
    // --bot human: the autoplayer with a person's limits (see HumanAutoplayer).
    bool humanBot = false;
    int runs = 1;
    bool help = false;
    bool quiet = false;    // the log shows errors only
    bool verbose = false;  // the log shows its information lines too
    bool version = false;
    std::string checkSave;  // a save file to decode and report on, instead of playing
    // The advertising provider: local, none or failing.
    std::string ads = "local";
    // The games service: local, none or failing.
    std::string games = "local";
    // The local date and time the game starts at ("YYYY-MM-DD HH:MM"); empty for the
    // system's clock in a window (a headless run starts at kHeadlessClock).
    std::string clock;
    // A run recording to write: the best run of the session (--record).
    std::string record;
    // A run recording to play back instead of playing (--replay).
    std::string replay;
};

struct ParseResult {
    std::optional<Options> options;
    std::string error;  // set when options is empty
};

// Headless runs read no wall clock: without --clock they start here.
inline constexpr const char* kHeadlessClock = "2026-01-01 12:00";

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();

}  // namespace app
