#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/data_folder_lock.h"
#include "engine/platform/file_io.h"
#include "game/persistence/generic_save.h"
#include "game/replay/replay_desk.h"
#include "tests/scenario/scenario_fixture.h"
#include "tests/support/recording_bytes.h"

namespace {

namespace fs = std::filesystem;
using scenario::DataDir;
using scenario::Game;

// Every line the game logs while it lives, warnings and errors alike.
class LogLines {
  public:
    LogLines()
        : previous_(engine::SetLogSink([this](engine::LogLevel level, std::string_view line) {
              if (level >= engine::LogLevel::kWarning) lines.emplace_back(line);
          })) {}
    ~LogLines() { engine::SetLogSink(previous_); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    int Count(std::string_view part) const {
        int n = 0;
        for (const std::string& line : lines) n += line.find(part) != std::string::npos;
        return n;
    }
    std::string All() const {
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        return all;
    }

    std::vector<std::string> lines;

  private:
    engine::LogSink previous_;
};

// A run to its final death screen, then back to the start screen: the save point that
// banks the run's stars.
void PlayRunAndGoHome(Game& g, int starsOfTheRun = 0) {
    ASSERT_NO_FATAL_FAILURE(g.StartRun());
    ASSERT_NO_FATAL_FAILURE(g.IdleUntilDeath());
    if (g.Shown("DeathMenu")) {
        ASSERT_TRUE(g.Press("NoThanks"));
    }
    ASSERT_TRUE(g.FramesUntil([&] { return g.Pressable("GoToStart"); }, 300));
    if (starsOfTheRun) g.player().inGameStars = starsOfTheRun;
    ASSERT_TRUE(g.Press("GoToStart"));
    g.Frame();
}

fs::path Replays(const DataDir& dir) {
    return dir.path() / "Replays";
}

void Put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A kept run the game cannot play (a crafted ghost that aborted every start, a file far too
// large, something that is no file) is moved aside whole, play goes on, and the next best
// run takes the name.
TEST(KeptFiles, AKeptRunTheGameCannotPlayIsMovedAsideAndPlayGoesOn) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* said;
    };
    const Case cases[] = {
        {"a ghost of 2^40 points behind a good checksum",
         [](const fs::path& p) { Put(p, test_support::RecordingWithAnEndlessGhost()); },
         "its ghost is cut"},
        {"100 MB",
         [](const fs::path& p) {
             Put(p, "");
             fs::resize_file(p, 100u << 20);
         },
         "larger than the limit"},
        {"a FIFO", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataDir dir;
        fs::create_directories(Replays(dir));
        const fs::path best = Replays(dir) / game::ReplayDesk::kBestFile;
        c.make(best);
        const fs::file_status before = fs::symlink_status(best);
        const uintmax_t size = fs::is_regular_file(before) ? fs::file_size(best) : 0;
        LogLines log;
        {
            Game g(1, dir.path());
            const fs::path aside = best.string() + ".broken-1";
            EXPECT_EQ(fs::symlink_status(aside).type(), before.type());
            if (size) {
                EXPECT_EQ(fs::file_size(aside), size);
            }
            EXPECT_EQ(log.Count(c.said), 1) << log.All();
            EXPECT_EQ(log.Count(best.string()), 1) << log.All();
            ASSERT_NO_FATAL_FAILURE(PlayRunAndGoHome(g));
        }
        EXPECT_TRUE(fs::is_regular_file(best));
        EXPECT_LT(fs::file_size(best), 1u << 20);
        if (size) {
            EXPECT_EQ(fs::file_size(best.string() + ".broken-1"), size);
        }
    }
}

// A write killed midway leaves its temporary file beside the run; the next game removes
// those of writers that are gone, and nothing else.
TEST(KeptFiles, TemporariesOfKilledReplayWritesAreRemoved) {
    DataDir dir;
    pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone);
    std::vector<fs::path> stale, kept;
    for (const char* name :
         {game::ReplayDesk::kLastFile, game::ReplayDesk::kBestFile, game::ReplayDesk::kDailyFile}) {
        stale.push_back(Replays(dir) / ("." + std::string(name) + ".tmp-" + dead + "-3"));
        // Process 1 lives: its file may be being written right now.
        kept.push_back(Replays(dir) / ("." + std::string(name) + ".tmp-1-0"));
    }
    kept.push_back(Replays(dir) / "notes.txt");
    for (const fs::path& p : stale) Put(p, "half a run");
    for (const fs::path& p : kept) Put(p, "not ours to remove");
    { Game g(1, dir.path()); }
    for (const fs::path& p : stale) EXPECT_FALSE(fs::exists(p)) << p;
    for (const fs::path& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
}

// Only the game that holds the data folder's lock writes there: a second game, or one that
// cannot take the lock at all, writes no save, replay, preference or profile, and says so
// once.
TEST(KeptFiles, AGameWithoutTheFoldersLockWritesNothingThere) {
    struct Case {
        const char* name;
        std::function<engine::DataFolderLock(const fs::path&)> hold;
        const char* said;
    };
    const Case cases[] = {
        {"another game holds it",
         [](const fs::path& d) { return engine::DataFolderLock::TryLock(d); },
         "another Lumivale is using the data folder"},
        {"no lock file can be made",
         [](const fs::path& d) {
             fs::create_directories(d / engine::kDataFolderLockName);
             return engine::DataFolderLock();
         },
         "cannot open the lock file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataDir dir;
        engine::DataFolderLock other = c.hold(dir.path());
        LogLines log;
        {
            Game g(1, dir.path());
            ASSERT_NO_FATAL_FAILURE(PlayRunAndGoHome(g));
            g.scene().System<game::ReplayDesk>().SetGhostEnabled(false);
            g.preferences().SetInt("PlayAgain", 1);
            ASSERT_NO_FATAL_FAILURE(PlayRunAndGoHome(g));
        }
        std::vector<std::string> written;
        for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
            if (entry.path().filename() != engine::kDataFolderLockName)
                written.push_back(entry.path().string());
        EXPECT_EQ(written, std::vector<std::string>{});
        EXPECT_EQ(log.Count(c.said), 1) << log.All();
    }
}

// On a disk with room for little more than the save (the 8 KiB data folder), the
// save comes first and keeps every run's stars, the replays give way, and the full disk is
// said once.
TEST(KeptFiles, OnANearlyFullDiskTheSaveComesFirst) {
    DataDir dir;
    engine::SetDiskSizeForTesting(dir.path(), 8 * 1024);
    LogLines log;
    {
        Game g(1, dir.path());
        for (int run = 0; run < 4; ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            // A choice changed on the way, as the options screen would: preferences too
            // compete with the save for the room.
            g.scene().System<game::ReplayDesk>().SetGhostEnabled(run % 2 == 1);
            ASSERT_NO_FATAL_FAILURE(PlayRunAndGoHome(g, 3));
        }
    }
    engine::SetDiskSizeForTesting({}, 0);
    const std::optional<std::string> bytes =
        engine::ReadWholeFile(dir.path() / "Saves" / "LumivaleSave .json");
    ASSERT_TRUE(bytes);
    const game::SaveFileReading saved = game::ReadSaveFileText(*bytes, game::kDefaultSaveKey);
    ASSERT_TRUE(saved.data) << saved.error;
    // Three stars banked by each of the four runs.
    EXPECT_EQ(saved.data->money, 12);
    EXPECT_FALSE(fs::exists(Replays(dir) / game::ReplayDesk::kLastFile));
    EXPECT_EQ(log.Count("the disk is full"), 1) << log.All();
    EXPECT_EQ(log.Count("the room is the save's"), 1) << log.All();
    EXPECT_EQ(log.lines.size(), 2u) << log.All();
}

}  // namespace
