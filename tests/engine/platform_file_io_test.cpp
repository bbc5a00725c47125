/*
 * Exercises the engine's file helpers against a real folder on disk: whole-file reads, atomic
 * writes, moving a file aside, creating folders and removing stale temporary files. Tests set up
 * files through the fixture, call a helper, then compare its result, its error text and often the
 * folder's listing, so that a lost or left-over file shows up. Failures that are hard to provoke
 * for real, such as a full disk or a read-only folder, are injected through two engine hooks.
 * Those hooks keep their state between calls, so TearDown switches them off before the next test
 * runs.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/platform/file_io.h"

namespace fs = std::filesystem;

namespace {

// Gives a test a folder of its own and short helpers that take names relative to it.
class PlatformFileIo : public ::testing::Test {
  protected:
    void SetUp() override {
        static std::atomic<int> serial{0};
        // The process id keeps test processes running at the same time apart, and the counter
        // keeps tests within one process apart.
        folder_ = fs::temp_directory_path() / ("lumivale-file-io-" + std::to_string(::getpid()) +
                                               "-" + std::to_string(serial++));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // -1 turns the injected write failure off. This runs even when an ASSERT ended the test
        // early, so an armed failure cannot leak into the next test.
        engine::SetWriteFailureForTesting(-1);
        engine::SetAccessFailureForTesting({}, 0);
        std::error_code ec;
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        fs::remove_all(folder_, ec);
    }

    fs::path Path(const std::string& name) const { return folder_ / name; }

    // Writes with a plain stream rather than the engine's writer, so the setup neither depends on
    // the code under test nor uses up an injected write failure. The parent folder has to exist
    // first.
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }

    // A failed read turns into a marker text, so a comparison fails with something readable. It
    // also tells a missing file from an empty one, which gives "".
    std::string Get(const std::string& name) const {
        auto content = engine::ReadWholeFile(Path(name));
        return content.value_or("<unreadable>");
    }

    // Lists one level, without descending into folders. directory_iterator also reports names that
    // start with a dot, which is what makes a leftover such as ".save.json.tmp-..." visible here.
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path folder_;
};

TEST_F(PlatformFileIo, AtomicWriteReplacesContentAndLeavesNoTemporaryFile) {
    std::string error;
    ASSERT_TRUE(engine::WriteFileAtomically(Path("save.json"), "first", &error)) << error;
    EXPECT_EQ(Get("save.json"), "first");

    // Larger than one write chunk, and shorter content afterwards must not keep a tail.
    std::string big(200 * 1024, 'x');
    ASSERT_TRUE(engine::WriteFileAtomically(Path("save.json"), big, &error)) << error;
    EXPECT_EQ(Get("save.json"), big);
    // Empty content is a valid write: the file must exist with no bytes in it, or Get would return
    // its marker text.
    ASSERT_TRUE(engine::WriteFileAtomically(Path("save.json"), "", &error)) << error;
    EXPECT_EQ(Get("save.json"), "");

    EXPECT_EQ(Entries(), std::set<std::string>{"save.json"});
}

TEST_F(PlatformFileIo, FailedWriteKeepsOldContentAndRemovesTemporaryFile) {
    // 150 KiB is more than the largest failure point below, 100 KiB, so each injected failure
    // strikes before the content is complete.
    const std::string newContent(150 * 1024, 'n');
    // Nothing written, a partial first chunk, and a failure after whole chunks went out.
    for (int afterBytes : {0, 1, 64 * 1024, 100 * 1024}) {
        SCOPED_TRACE(afterBytes);
        Put("save.json", "old content");
        // Armed anew in each round, because one failed write uses the injection up.
        engine::SetWriteFailureForTesting(afterBytes);
        std::string error;
        EXPECT_FALSE(engine::WriteFileAtomically(Path("save.json"), newContent, &error));
        // The message has to carry the system's reason as well as the target's name, so a player
        // or a log reader can tell what failed and where.
        EXPECT_NE(error.find("No space left"), std::string::npos) << error;
        EXPECT_NE(error.find("save.json"), std::string::npos) << error;
        EXPECT_EQ(Get("save.json"), "old content");
        // The listing proves that the temporary file was cleaned up at each failure point, not
        // just that the target was spared.
        EXPECT_EQ(Entries(), std::set<std::string>{"save.json"});
    }
    // The injected failure is spent: the next write goes through.
    EXPECT_TRUE(engine::WriteFileAtomically(Path("save.json"), newContent));
    EXPECT_EQ(Get("save.json"), newContent);
}

// Renaming over a device node or a FIFO would replace it with a file (a --record aimed at
// a device did); over a folder it would fail only after the whole write. Each stays as it
// was, and no temporary file is left.
TEST_F(PlatformFileIo, AWriteRefusesATargetThatIsNoRegularFile) {
    fs::create_directories(Path("folder"));
    Put("folder/keep", "inside");
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    // A link to /dev/null gives the test a device target without the privileges that creating a
    // device node needs.
    fs::create_symlink("/dev/null", Path("device"));
    fs::create_symlink(Path("fifo"), Path("link-to-fifo"));
    // Taken after the setup. It holds names alone, so an entry replaced under the same name would
    // go unnoticed here; the type checks after the loop cover that.
    const std::set<std::string> before = Entries();
    for (const char* name : {"folder", "fifo", "device", "link-to-fifo"}) {
        SCOPED_TRACE(name);
        std::string error;
        // Starts at 0, so a nonzero value afterwards proves that the call reported an error code.
        int code = 0;
        EXPECT_FALSE(engine::WriteFileAtomically(Path(name), "new", &error, &code));
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
        EXPECT_NE(code, 0);
        EXPECT_EQ(Entries(), before);
    }
    EXPECT_EQ(Get("folder/keep"), "inside");
    EXPECT_TRUE(fs::is_fifo(Path("fifo")));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // The link itself must survive too: a rename onto its path would have left a regular file
    // there.
    EXPECT_TRUE(fs::is_symlink(Path("device")));

    // A file, or a link to one, is written as before.
    Put("file", "old");
    fs::create_symlink(Path("file"), Path("link-to-file"));
    EXPECT_TRUE(engine::WriteFileAtomically(Path("link-to-file"), "new"));
    EXPECT_EQ(Get("link-to-file"), "new");
}

TEST_F(PlatformFileIo, WriteIntoMissingFolderFailsClearly) {
    std::string error;
    EXPECT_FALSE(engine::WriteFileAtomically(Path("missing/save.json"), "x", &error));
    EXPECT_NE(error.find("missing/save.json"), std::string::npos) << error;
    // The writer does not create missing parents; that is left to CreateFolders.
    EXPECT_FALSE(fs::exists(Path("missing")));
}

TEST_F(PlatformFileIo, ReadWholeFileHonoursTheLimit) {
    Put("ten", "0123456789");
    std::string error;
    // The limit is inclusive: ten bytes pass a limit of 10 and fail a limit of 9.
    EXPECT_EQ(engine::ReadWholeFile(Path("ten"), &error, 10), "0123456789") << error;

    error.clear();
    EXPECT_EQ(engine::ReadWholeFile(Path("ten"), &error, 9), std::nullopt);
    EXPECT_NE(error.find("larger than the limit of 9 bytes"), std::string::npos) << error;

    // /proc files claim a size of 0; the limit must hold while reading, not only by fstat.
    error.clear();
    EXPECT_EQ(engine::ReadWholeFile("/proc/self/maps", &error, 16), std::nullopt);
    EXPECT_NE(error.find("larger than the limit"), std::string::npos) << error;
}

TEST_F(PlatformFileIo, ReadWholeFileRefusesWhatIsNotAReadableFile) {
    fs::create_directories(Path("folder"));
    // Opening a FIFO for reading would block forever without a writer.
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    for (const char* name : {"missing", "folder", "fifo"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_EQ(engine::ReadWholeFile(Path(name), &error), std::nullopt);
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
    // FileExists is about files, not about whatever sits at a path, so an existing folder also
    // gives false.
    EXPECT_FALSE(engine::FileExists(Path("missing")));
    EXPECT_FALSE(engine::FileExists(Path("folder")));
}

TEST_F(PlatformFileIo, ReadFailureTellsAFileThatMayBeGoodFromDamage) {
    fs::create_directories(Path("folder"));
    Put("good", "0123456789");
    Put("locked", "good data");
    // The refusal is injected rather than made with chmod, since a test run as root could read the
    // file whatever its mode.
    engine::SetAccessFailureForTesting(Path("locked"), EACCES);
    // "good" holds ten bytes and appears twice: a limit of 10 reads it, a limit of 9 reports
    // kTooLarge for the very same file.
    const struct {
        const char* name;
        size_t limit;
        engine::ReadFailure failure;
        const char* message;
    } cases[] = {
        {"good", 10, engine::ReadFailure::kNone, ""},
        {"missing", 10, engine::ReadFailure::kMissing, "No such file"},
        {"locked", 10, engine::ReadFailure::kUnreadable, "Permission denied"},
        {"folder", 10, engine::ReadFailure::kNotAFile, "not a regular file"},
        {"good", 9, engine::ReadFailure::kTooLarge, "larger than the limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // Starts at a value other than kNone, so the first row passes only if a successful read
        // writes the result as well.
        auto failure = engine::ReadFailure::kMissing;
        const auto content = engine::ReadWholeFile(Path(c.name), &error, c.limit, &failure);
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(content.has_value(), c.failure == engine::ReadFailure::kNone);
        // The first row's empty message is found at position 0 of any string, so this line checks
        // nothing for a successful read.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // An error of 0 lifts the refusal for this path; the content must have come through unharmed.
    engine::SetAccessFailureForTesting(Path("locked"), 0);
    EXPECT_EQ(Get("locked"), "good data");
}

TEST_F(PlatformFileIo, ARefusedFolderTakesNoWriteAndKeepsWhatItHolds) {
    Put("save.json", "old");
    // Set on the folder, not on the file: helpers that add, rename or replace entries in it must
    // fail, while reading a file inside still works.
    engine::SetAccessFailureForTesting(folder_, EROFS);
    std::string error;
    EXPECT_FALSE(engine::CanWriteIn(folder_, &error));
    EXPECT_NE(error.find("Read-only file system"), std::string::npos) << error;
    EXPECT_NE(error.find(folder_.string()), std::string::npos) << error;
    EXPECT_FALSE(engine::WriteFileAtomically(Path("save.json"), "new", &error));
    EXPECT_FALSE(engine::MoveAside(Path("save.json"), nullptr, &error));
    EXPECT_EQ(Get("save.json"), "old") << "reading is still allowed";
    EXPECT_EQ(Entries(), std::set<std::string>{"save.json"});

    engine::SetAccessFailureForTesting({}, 0);
    EXPECT_TRUE(engine::CanWriteIn(folder_, &error)) << error;
    EXPECT_TRUE(engine::WriteFileAtomically(Path("save.json"), "new", &error)) << error;
    // A folder that does not exist counts as one that cannot be written in, even with no failure
    // injected.
    EXPECT_FALSE(engine::CanWriteIn(Path("missing"), &error));
}

TEST_F(PlatformFileIo, OnlyTheTemporaryFilesOfDeadWritersAreRemoved) {
    // A child that has exited and been reaped leaves an id no process has.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit ends the child at once, without running the test program's exit handlers or flushing
    // buffers copied from the parent.
    if (child == 0) ::_exit(0);
    // Waiting matters: until it is reaped, an exited child still occupies its process id and would
    // not count as gone.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child);
    const std::string mine = std::to_string(::getpid());
    // The parent process stands for another live writer, whose temporary file must not be touched.
    const std::string alive = std::to_string(::getppid());

    // The pattern is a dot, the target's name, ".tmp-", a process id, a dash and a number. This
    // process's own id counts as stale too, since it has no write under way during the call.
    const std::set<std::string> stale = {
        ".save.json.tmp-" + dead + "-0",
        ".save.json.tmp-" + mine + "-12",
    };
    // Near misses of that pattern: a live writer, a missing number, an id that is not a number or
    // is absent, extra text at the end, no leading dot, or another target's name.
    const std::set<std::string> kept = {
        "save.json",
        "save.json.broken-1",
        ".save.json.tmp-" + alive + "-3",  // its writer may be busy right now
        ".save.json.tmp-" + dead,
        ".save.json.tmp-" + dead + "-",
        ".save.json.tmp-x-1",
        ".save.json.tmp--1",
        ".save.json.tmp-" + dead + "-1.txt",
        "save.json.tmp-" + dead + "-1",
        ".other.json.tmp-" + dead + "-1",
        ".save.json.bak.tmp-" + dead + "-1",  // another target's, left to that one
    };
    for (const auto& name : stale) Put(name, "half a save");
    for (const auto& name : kept) Put(name, "keep");
    // The name matches in full, but it is a folder, so it has to stay and is not counted.
    fs::create_directories(Path(".save.json.tmp-" + dead + "-9"));

    std::string error;
    // The return value counts the files removed, which are the two names in stale.
    EXPECT_EQ(engine::RemoveStaleTemporaries(Path("save.json"), &error), 2);
    EXPECT_EQ(error, "");
    std::set<std::string> expected = kept;
    expected.insert(".save.json.tmp-" + dead + "-9");
    EXPECT_EQ(Entries(), expected);

    // A folder that refuses changes keeps them and says so; a missing folder is no error.
    Put(".save.json.tmp-" + mine + "-13", "half");
    engine::SetAccessFailureForTesting(folder_, EACCES);
    EXPECT_EQ(engine::RemoveStaleTemporaries(Path("save.json"), &error), 0);
    // With nothing removed, the message names the file that was left behind.
    EXPECT_NE(error.find(".save.json.tmp-" + mine + "-13"), std::string::npos) << error;
    EXPECT_EQ(engine::RemoveStaleTemporaries(Path("missing/save.json"), &error), 0);
    // The text from the refused call above must be gone, so a call without an error also clears
    // the string.
    EXPECT_EQ(error, "");
}

TEST_F(PlatformFileIo, MoveAsideNeverOverwritesAnEarlierCopy) {
    Put("prefs.json", "first");
    std::string moved;
    ASSERT_TRUE(engine::MoveAside(Path("prefs.json"), &moved));
    EXPECT_EQ(moved, Path("prefs.json.broken-1").string());

    Put("prefs.json", "second");
    // A taken name further up (even a dangling link) is skipped too.
    fs::create_symlink(Path("nowhere"), Path("prefs.json.broken-2"));
    // Numbers are tried upwards from 1: the first is taken by the earlier copy and the second by
    // the link, which leaves 3. An existence check that follows links would take the dangling one
    // for a free name.
    ASSERT_TRUE(engine::MoveAside(Path("prefs.json"), &moved));
    EXPECT_EQ(moved, Path("prefs.json.broken-3").string());

    EXPECT_EQ(Get("prefs.json.broken-1"), "first");
    EXPECT_EQ(Get("prefs.json.broken-3"), "second");
    EXPECT_FALSE(fs::exists(Path("prefs.json")));

    std::string error;
    // The source was moved away just now, so there is nothing left to move and the call must fail
    // rather than report a new name.
    EXPECT_FALSE(engine::MoveAside(Path("prefs.json"), &moved, &error));
    EXPECT_NE(error.find("prefs.json"), std::string::npos) << error;
}

TEST_F(PlatformFileIo, CreateFoldersMakesParentsAndRejectsAFileInTheWay) {
    std::string error;
    EXPECT_TRUE(engine::CreateFolders(Path("a/b/c"), &error)) << error;
    EXPECT_TRUE(fs::is_directory(Path("a/b/c")));
    // Asking for folders that are already there is a success, so callers need not check first.
    EXPECT_TRUE(engine::CreateFolders(Path("a/b/c"), &error)) << error;

    Put("file", "x");
    EXPECT_FALSE(engine::CreateFolders(Path("file"), &error));
    // A plain file as a parent fails as well, and the message names the whole path that was asked
    // for.
    EXPECT_FALSE(engine::CreateFolders(Path("file/sub"), &error));
    EXPECT_NE(error.find("file/sub"), std::string::npos) << error;
}

}  // namespace
