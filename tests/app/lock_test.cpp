#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/data_folder_lock.h"
#include "tests/app/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::DataFolderLock;

TEST(DataFolderLock, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    apptest::TempDir dir;
    std::string why;
    bool busy = true;
    DataFolderLock first = DataFolderLock::TryLock(dir.path(), &why, &busy);
    ASSERT_TRUE(first.held()) << why;
    EXPECT_FALSE(busy);

    DataFolderLock second = DataFolderLock::TryLock(dir.path(), &why, &busy);
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(busy);
    EXPECT_NE(why.find("another Lumivale is using the data folder"), std::string::npos) << why;

    // A move hands the lock on; only the end of its last owner frees the folder.
    DataFolderLock moved = std::move(first);
    EXPECT_FALSE(DataFolderLock::TryLock(dir.path()).held());
    moved = DataFolderLock();
    EXPECT_TRUE(DataFolderLock::TryLock(dir.path()).held());
}

// Not busy, but a lock file that cannot be made guards nothing: that folder is not written
// either (the claim said yes and the writers went on unguarded).
TEST(DataFolderLock, AFolderWithoutRoomForTheLockFileIsNotCalledBusyNorWritten) {
    std::string why;
    bool busy = true;
    DataFolderLock lock = DataFolderLock::TryLock("/nonexistent/lumivale", &why, &busy);
    EXPECT_FALSE(lock.held());
    EXPECT_FALSE(busy);
    EXPECT_NE(why.find("cannot open the lock file"), std::string::npos) << why;
    why.clear();
    EXPECT_FALSE(engine::ClaimDataFolder("/nonexistent/lumivale", &why));
    EXPECT_NE(why.find("cannot open the lock file"), std::string::npos) << why;
}

TEST(DataFolderLock, AKilledHolderLeavesNoStaleLock) {
    apptest::TempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataFolderLock lock = DataFolderLock::TryLock(dir.path());
        char held = lock.held() ? '1' : '0';
        (void)!::write(ready[1], &held, 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(held, '1');
    EXPECT_FALSE(DataFolderLock::TryLock(dir.path()).held());

    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(DataFolderLock::TryLock(dir.path()).held());
}

TEST(DataFolderLock, ClaimKeepsItsAnswerForTheProcess) {
    apptest::TempDir mine;
    apptest::TempDir theirs;
    DataFolderLock other = DataFolderLock::TryLock(theirs.path());
    ASSERT_TRUE(other.held());

    EXPECT_TRUE(engine::ClaimDataFolder(mine.path()));
    EXPECT_TRUE(engine::ClaimDataFolder(mine.path() / "."));  // the same folder, spelt otherwise
    EXPECT_FALSE(DataFolderLock::TryLock(mine.path()).held());

    std::string why;
    EXPECT_FALSE(engine::ClaimDataFolder(theirs.path(), &why));
    EXPECT_NE(why.find(theirs.path().string()), std::string::npos) << why;
    // A game refused once stays without saving, even when the other one quits meanwhile:
    // it has not loaded what the other saved.
    other = DataFolderLock();
    EXPECT_FALSE(engine::ClaimDataFolder(theirs.path()));
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The real game, one autoplayer run, on a data folder another game may hold.
struct BotRun {
    int exitCode;
    std::string err;
    bool saved;
};

BotRun PlayOneRun(const fs::path& data) {
    const fs::path err = data.parent_path() / "err";
    std::string command = std::string(LUMIVALE_BINARY) + " --headless --bot --runs 1 --data-dir " +
                          data.string() + " >/dev/null 2>" + err.string();
    int status = std::system(command.c_str());
    return {WEXITSTATUS(status), ReadAll(err), fs::exists(data / "Saves" / "LumivaleSave .json")};
}

TEST(DataFolderLock, ASecondGameOnTheFolderPlaysWithoutSaving) {
    apptest::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    {
        DataFolderLock firstGame = DataFolderLock::TryLock(data);
        ASSERT_TRUE(firstGame.held());
        BotRun second = PlayOneRun(data);
        EXPECT_EQ(second.exitCode, 0) << second.err;
        EXPECT_FALSE(second.saved);
        EXPECT_NE(second.err.find("another Lumivale is using the data folder " + data.string()),
                  std::string::npos)
            << second.err;
    }
    BotRun alone = PlayOneRun(data);
    EXPECT_EQ(alone.exitCode, 0) << alone.err;
    EXPECT_TRUE(alone.saved);
    EXPECT_EQ(alone.err.find("another Lumivale"), std::string::npos) << alone.err;
}

}  // namespace
