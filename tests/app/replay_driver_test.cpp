#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/driver_run.h"
#include "tests/app/temp_dir.h"
#include "tests/support/recording_bytes.h"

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

// A crafted recording with a checksum that fits asked for room for 2^40 ghost points and
// aborted the game (exit 134); it is refused like any damaged one.
TEST(ReplayDriver, ARecordingThatAsksForEndlessRoomIsRefused) {
    apptest::TempDir dir;
    const fs::path file = dir.path() / "crafted.run";
    std::ofstream(file, std::ios::binary) << test_support::RecordingWithAnEndlessGhost();
    DriverRun refused = RunDriver(dir, "--replay " + file.string());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("its ghost is cut"), std::string::npos) << refused.err;
}

// A recording that cannot be written fails the run: at once when its place can never hold
// one, at the end when the write itself fails. It logged a line and exited 0.
TEST(ReplayDriver, ARecordThatCannotBeWrittenFails) {
    apptest::TempDir dir;
    ASSERT_EQ(::mkfifo((dir.path() / "pipe.run").c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string target;
        int exitCode;
        const char* said;
    };
    const Case cases[] = {
        {"a missing folder", (dir.path() / "none" / "a.run").string(), 2, "there is no folder"},
        {"a folder", dir.path().string(), 2, "it is a folder"},
        {"a FIFO", (dir.path() / "pipe.run").string(), 2, "not a regular file"},
        {"a place that takes no file", "/proc/lumivale.run", 1,
         "the run recording was not written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriverRun run = RunDriver(dir, "--bot --runs 1 --record " + c.target);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
    EXPECT_TRUE(fs::is_fifo(dir.path() / "pipe.run"));
}

}  // namespace
