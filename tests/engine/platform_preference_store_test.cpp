/*
 * Checks that integer preferences are kept in a JSON file, that they survive a new store, and that
 * the store copes with broken files, failed writes and folders it may not write in. Tests change
 * values through one store and then open a second one on the same folder, which shows what really
 * reached the disk as opposed to what is held in memory. The fixture captures the engine's log,
 * because the number and level of the lines are part of the expected behaviour. The injected file
 * failures and the log sink outlive a test, so TearDown restores them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/file_io.h"
#include "engine/platform/preference_store.h"

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::PreferenceStore;

namespace {

class PlatformPreferenceStore : public ::testing::Test {
  protected:
    void SetUp() override {
        static std::atomic<int> serial{0};
        folder_ = fs::temp_directory_path() /
                  ("lumivale-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        fs::create_directories(folder_);
        // The sink captures this fixture, so it must not stay installed beyond the test. Each line
        // is copied into a string, because a view need not outlive the call.
        previousSink_ = engine::SetLogSink(
            [this](LogLevel level, std::string_view line) { log_.emplace_back(level, line); });
    }
    void TearDown() override {
        // Put back first, so that nothing logged during the rest of the cleanup reaches this
        // fixture.
        engine::SetLogSink(std::move(previousSink_));
        engine::SetWriteFailureForTesting(-1);
        engine::SetAccessFailureForTesting({}, 0);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    fs::path File() const { return folder_ / "preferences.json"; }

    void PutFile(const std::string& bytes) const {
        std::ofstream(File(), std::ios::binary) << bytes;
    }

    // Adds up the comparison itself, which counts as 1 for a line of the wanted level and 0
    // otherwise.
    int Count(LogLevel level) const {
        int count = 0;
        for (const auto& [lineLevel, line] : log_) count += lineLevel == level;
        return count;
    }

    fs::path folder_;
    std::vector<std::pair<LogLevel, std::string>> log_;
    engine::LogSink previousSink_;
};

TEST_F(PlatformPreferenceStore, ChangesSurviveANewStore) {
    {
        PreferenceStore store(folder_);
        EXPECT_FALSE(store.HasKey("PlayAgain"));
        EXPECT_EQ(store.GetInt("PlayAgain", 7), 7);
        // Each change is on disk at once; nothing waits for a Save or a destructor.
        store.SetInt("PlayAgain", 1);
        // A second store reads the file while the first is still open, so this passes only if the
        // change is already on disk.
        EXPECT_EQ(PreferenceStore(folder_).GetInt("PlayAgain"), 1);
        store.SetInt("Lowest", std::numeric_limits<int>::min());
        store.SetInt("Highest", std::numeric_limits<int>::max());
        // Ends on 0 on purpose: read back with a fallback of 7, a stored 0 must not be mistaken
        // for a missing key.
        store.SetInt("PlayAgain", 0);
    }
    PreferenceStore reopened(folder_);
    EXPECT_TRUE(reopened.HasKey("PlayAgain"));
    EXPECT_EQ(reopened.GetInt("PlayAgain", 7), 0);
    EXPECT_EQ(reopened.GetInt("Lowest"), std::numeric_limits<int>::min());
    EXPECT_EQ(reopened.GetInt("Highest"), std::numeric_limits<int>::max());
    // Starting without a file is normal and must not be logged.
    EXPECT_TRUE(log_.empty());
}

TEST_F(PlatformPreferenceStore, DeleteKeyRemovesItFromDisk) {
    PreferenceStore store(folder_);
    store.SetInt("PlayAgain", 1);
    store.SetInt("Other", 3);
    store.DeleteKey("PlayAgain");
    EXPECT_FALSE(store.HasKey("PlayAgain"));
    // Deleting a key that was never set has no effect on the others.
    store.DeleteKey("NeverSet");

    PreferenceStore reopened(folder_);
    EXPECT_FALSE(reopened.HasKey("PlayAgain"));
    EXPECT_EQ(reopened.GetInt("PlayAgain", -1), -1);
    EXPECT_EQ(reopened.GetInt("Other"), 3);
}

TEST_F(PlatformPreferenceStore, BrokenFileIsMovedAsideAndTheStoreStartsEmpty) {
    // An unclosed object, two valid JSON values that are not objects, an empty file, text after
    // the object, and 2 MiB of blanks.
    const std::string cases[] = {
        "{\"PlayAgain\": 1",      "[1, 2]", "\"PlayAgain\"", "", "{\"PlayAgain\": 1} trailing",
        std::string(2 << 20, ' ')};
    int n = 0;
    for (const std::string& broken : cases) {
        SCOPED_TRACE(broken.substr(0, 30));
        ++n;
        PutFile(broken);
        log_.clear();
        PreferenceStore store(folder_);
        EXPECT_FALSE(store.HasKey("PlayAgain"));
        EXPECT_EQ(Count(LogLevel::kError), 1);

        // The folder is not emptied between rounds, so the earlier copies stay and the number
        // grows: the third broken file becomes broken-3.
        fs::path aside = folder_ / ("preferences.json.broken-" + std::to_string(n));
        // A limit of 4 MiB leaves room to read the 2 MiB case back whole; the bytes must be kept
        // exactly as they were.
        EXPECT_EQ(engine::ReadWholeFile(aside, nullptr, 4 << 20), broken);
        // Opening a store after a broken file does not write a new one; that happens with the next
        // change.
        EXPECT_FALSE(fs::exists(File()));

        store.SetInt("PlayAgain", 1);
        EXPECT_EQ(PreferenceStore(folder_).GetInt("PlayAgain"), 1);
        fs::remove(File());
    }
}

TEST_F(PlatformPreferenceStore, ValuesThatAreNotIntsAreIgnoredWithAWarning) {
    // "g" and "h" lie one beyond the two ends of a 32-bit int, 2147483647 and -2147483648, so they
    // must be refused rather than wrapped or clamped.
    PutFile(R"({"a": 1, "b": "1", "c": 1.5, "d": true, "e": null, "f": [1],
                "g": 2147483648, "h": -2147483649, "i": -3})");
    PreferenceStore store(folder_);
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(store.GetInt("i"), -3);
    for (const char* key : {"b", "c", "d", "e", "f", "g", "h"})
        EXPECT_FALSE(store.HasKey(key)) << key;
    // One warning for each of the seven refused keys.
    EXPECT_EQ(Count(LogLevel::kWarning), 7);
    EXPECT_EQ(Count(LogLevel::kError), 0);
    // The file as a whole is a valid object, so bad values in it do not get it moved aside.
    EXPECT_TRUE(fs::exists(File()));
}

TEST_F(PlatformPreferenceStore, FailedWriteKeepsTheOldFileAndIsRetried) {
    PreferenceStore store(folder_);
    store.SetInt("PlayAgain", 1);

    // The next write breaks off after three bytes, well short of the whole file.
    engine::SetWriteFailureForTesting(3);
    store.SetInt("PlayAgain", 2);
    EXPECT_EQ(Count(LogLevel::kError), 1);
    // Memory already has the new value 2 while the disk still has 1; the store must remember that
    // the two differ.
    EXPECT_EQ(store.GetInt("PlayAgain"), 2);
    EXPECT_EQ(PreferenceStore(folder_).GetInt("PlayAgain"), 1);

    // Setting the value it already holds must still write it, since the disk lacks it.
    store.SetInt("PlayAgain", 2);
    EXPECT_EQ(PreferenceStore(folder_).GetInt("PlayAgain"), 2);
    // Still one error, the one from the failed write: the retry succeeded without adding another.
    EXPECT_EQ(Count(LogLevel::kError), 1);
}

TEST_F(PlatformPreferenceStore, AKilledWritesTemporaryFileGoesWhenTheStoreOpens) {
    PutFile(R"({"PlayAgain": 1})");
    // This process's own id: no write of ours is under way, so the file is a leftover.
    const fs::path leftover =
        folder_ / (".preferences.json.tmp-" + std::to_string(::getpid()) + "-0");
    // Shares the prefix but has no process id and number after it, so it is not taken for a
    // temporary file of the store.
    const fs::path foreign = folder_ / ".preferences.json.tmp-notes";
    std::ofstream(leftover) << "{\"PlayA";
    std::ofstream(foreign) << "x";

    PreferenceStore store(folder_);
    EXPECT_EQ(store.GetInt("PlayAgain"), 1);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(foreign));
    // Clearing the leftover is routine and goes unlogged.
    EXPECT_TRUE(log_.empty());
}

TEST_F(PlatformPreferenceStore, AReadOnlyFolderKeepsChangesInMemoryAndSaysSoOnce) {
    PutFile(R"({"PlayAgain": 1})");
    // Set before the store opens, so it meets the refusal from the start; the file can still be
    // read.
    engine::SetAccessFailureForTesting(folder_, EROFS);
    PreferenceStore store(folder_);
    EXPECT_EQ(store.GetInt("PlayAgain"), 1);
    store.SetInt("PlayAgain", 2);
    store.SetInt("Other", 3);
    store.DeleteKey("Other");
    EXPECT_EQ(store.GetInt("PlayAgain"), 2);
    // Three changes follow the opening, yet there is a single line in the log. ASSERT guards the
    // indexing below.
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0].first, LogLevel::kWarning);
    EXPECT_NE(log_[0].second.find(folder_.string()), std::string::npos) << log_[0].second;
    EXPECT_NE(log_[0].second.find("memory only"), std::string::npos) << log_[0].second;

    engine::SetAccessFailureForTesting({}, 0);
    EXPECT_EQ(PreferenceStore(folder_).GetInt("PlayAgain"), 1) << "the file was never written";
}

TEST_F(PlatformPreferenceStore, WithoutAFolderItLivesInMemory) {
    // An empty folder name means no file at all: changes are kept for the life of the store and no
    // warning is given.
    PreferenceStore store("");
    store.SetInt("PlayAgain", 1);
    EXPECT_EQ(store.GetInt("PlayAgain"), 1);
    EXPECT_TRUE(store.filePath().empty());
    EXPECT_TRUE(fs::is_empty(folder_));
    EXPECT_TRUE(log_.empty());
}

}  // namespace
