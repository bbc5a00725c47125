#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct DriverRun {
    int exitCode;
    std::string out;
    std::string err;
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

DriverRun Driver(const apptest::TempDir& dir, const std::string& args) {
    const std::string command =
        std::string(LUMIVALE_BINARY) + " --headless --data-dir " + (dir.path() / "data").string() +
        " " + args + " >" + (dir.path() / "out").string() + " 2>" + (dir.path() / "err").string();
    int status = std::system(command.c_str());
    return {WEXITSTATUS(status), ReadAll(dir.path() / "out"), ReadAll(dir.path() / "err")};
}

// The best of the autoplayer's runs, recorded, plays back headless to the very line the
// autoplayer printed for it.
TEST(ReplayDriver, TheAutoplayersBestRunReplaysToItsOwnLine) {
    apptest::TempDir dir;
    const fs::path file = dir.path() / "best.run";
    DriverRun played = Driver(dir, "--seed 4 --bot --runs 2 --record " + file.string());
    ASSERT_EQ(played.exitCode, 0) << played.err;
    // The best line: the one with the highest score.
    std::istringstream lines(played.out);
    std::string line, best;
    int bestScore = -1;
    while (std::getline(lines, line)) {
        int score = 0;
        if (std::sscanf(line.c_str(), "run %*d: score %d", &score) == 1 && score > bestScore) {
            bestScore = score;
            best = line;
        }
    }
    ASSERT_FALSE(best.empty()) << played.out;
    DriverRun replayed = Driver(dir, "--replay " + file.string());
    EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(replayed.out, best + "\n");
    EXPECT_TRUE(fs::exists(dir.path() / "data" / "Replays" / "best.run"));
    EXPECT_TRUE(fs::exists(dir.path() / "data" / "Replays" / "last.run"));
}

// A damaged recording, or one that is not a recording at all, is refused before a frame is
// played: a message, no run line, exit 1.
TEST(ReplayDriver, ARefusedRecordingPlaysNoFrame) {
    apptest::TempDir dir;
    const fs::path file = dir.path() / "a.run";
    ASSERT_EQ(Driver(dir, "--seed 2 --script /dev/null --record " + file.string()).exitCode, 0);
    // Nothing was played to a final death screen: no recording yet.
    EXPECT_FALSE(fs::exists(file));
    std::ofstream(file, std::ios::binary) << "LUMIRUN\x01 not much else";
    DriverRun refused = Driver(dir, "--replay " + file.string());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("the run recording " + file.string() + " is refused: it is damaged"),
              std::string::npos)
        << refused.err;

    DriverRun missing = Driver(dir, "--replay " + (dir.path() / "none.run").string());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("cannot read the run recording"), std::string::npos) << missing.err;

    DriverRun alongside = Driver(dir, "--bot --replay " + file.string());
    EXPECT_EQ(alongside.exitCode, 2);
    EXPECT_NE(alongside.err.find("--replay plays alone"), std::string::npos) << alongside.err;
}

}  // namespace
