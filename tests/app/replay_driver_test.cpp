#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/driver_run.h"
#include "tests/app/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using apptest::DriverRun;
using apptest::RunDriver;

// The best of the autoplayer's runs, recorded, plays back headless to the very line the
// autoplayer printed for it.
TEST(ReplayDriver, TheAutoplayersBestRunReplaysToItsOwnLine) {
    apptest::TempDir dir;
    const fs::path file = dir.path() / "best.run";
    DriverRun played = RunDriver(dir, "--seed 4 --bot --runs 2 --record " + file.string());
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
    DriverRun replayed = RunDriver(dir, "--replay " + file.string());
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
    ASSERT_EQ(RunDriver(dir, "--seed 2 --script /dev/null --record " + file.string()).exitCode, 0);
    // Nothing was played to a final death screen: no recording yet.
    EXPECT_FALSE(fs::exists(file));
    std::ofstream(file, std::ios::binary) << "LUMIRUN\x01 not much else";
    DriverRun refused = RunDriver(dir, "--replay " + file.string());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("the run recording " + file.string() + " is refused: it is damaged"),
              std::string::npos)
        << refused.err;

    DriverRun missing = RunDriver(dir, "--replay " + (dir.path() / "none.run").string());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("cannot read the run recording"), std::string::npos) << missing.err;

    DriverRun alongside = RunDriver(dir, "--bot --replay " + file.string());
    EXPECT_EQ(alongside.exitCode, 2);
    EXPECT_NE(alongside.err.find("--replay plays alone"), std::string::npos) << alongside.err;
}

}  // namespace
