#include "engine/platform/file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

namespace engine {
namespace {

std::mutex gWriteFailureMutex;
int gWriteFailureAfter = -1;
std::string gWriteFailureOnly;
std::atomic<unsigned> gTemporarySerial{0};

constexpr std::string_view kTemporaryMark = ".tmp-";

std::mutex gAccessFailuresMutex;
std::map<std::string, int> gAccessFailures;

std::string AccessKey(const std::filesystem::path& path) {
    std::string key = path.lexically_normal().string();
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
}

// The error a test asked the system to give for this path, or 0.
int InjectedFailure(const std::filesystem::path& path) {
    std::lock_guard lock(gAccessFailuresMutex);
    if (gAccessFailures.empty()) return 0;
    auto it = gAccessFailures.find(AccessKey(path));
    return it == gAccessFailures.end() ? 0 : it->second;
}

// Reads larger than this gain nothing and only make a full-disk test coarser.
constexpr size_t kChunkBytes = 64 * 1024;
// Far more aside copies than a player could collect; it only stops a runaway loop.
constexpr int kMaxAsideCopies = 100000;

std::string ErrnoText(int code) {
    return std::error_code(code, std::generic_category()).message();
}

bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

bool FailErrno(std::string* error, std::string_view what, const std::filesystem::path& path,
               int code) {
    return Fail(error, std::string(what) + " " + path.string() + ": " + ErrnoText(code));
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

std::string TemporaryPrefix(const std::filesystem::path& target) {
    return "." + target.filename().string() + std::string(kTemporaryMark);
}

// The writer's process id in a name "<prefix><pid>-<serial>", or nullopt for any other name.
std::optional<pid_t> TemporaryWriter(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return std::nullopt;
    name.remove_prefix(prefix.size());
    const size_t dash = name.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size()) return std::nullopt;
    auto allDigits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!allDigits(name.substr(0, dash)) || !allDigits(name.substr(dash + 1))) return std::nullopt;
    pid_t pid = 0;
    const auto parsed = std::from_chars(name.data(), name.data() + dash, pid);
    if (parsed.ec != std::errc{}) return std::nullopt;
    return pid;
}

// Saves run to the end on the thread that starts them, so a temporary file of this very
// process is always a leftover: its id came back to us after the old process died.
bool WriterIsGone(pid_t pid) {
    if (pid <= 0 || pid == ::getpid()) return true;
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Opens a fresh file beside the target. O_EXCL makes the name ours alone even when another
// process (or a leftover from a crash) uses the same pattern.
int OpenTemporaryBeside(const std::filesystem::path& target, std::filesystem::path* temporary) {
    if (int code = InjectedFailure(FolderOf(target))) {
        errno = code;
        return -1;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = TemporaryPrefix(target) + std::to_string(::getpid()) + "-" +
                           std::to_string(gTemporarySerial.fetch_add(1));
        *temporary = target.parent_path() / name;
        int fd = ::open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes every byte or reports why not. `budget` is the test hook: how many bytes may still
// be written before the disk "fills up" (negative: no limit).
int WriteAll(int fd, std::string_view bytes, int budget) {
    size_t done = 0;
    while (done < bytes.size()) {
        size_t chunk = std::min(bytes.size() - done, kChunkBytes);
        if (budget >= 0) {
            if (static_cast<size_t>(budget) <= done) return ENOSPC;
            chunk = std::min(chunk, static_cast<size_t>(budget) - done);
        }
        ssize_t written = ::write(fd, bytes.data() + done, chunk);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A write that makes no progress would loop forever; the disk is as good as full.
        if (written == 0) return ENOSPC;
        done += static_cast<size_t>(written);
    }
    return 0;
}

bool IsTaken(const std::filesystem::path& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

// Renames without ever replacing an existing file. Filesystems without RENAME_NOREPLACE get
// a check-then-rename, which is only racy against another process doing the same.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE  // not in a browser's file system, where only this page writes
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    if (IsTaken(to)) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

bool FileExists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool CreateFolders(const std::filesystem::path& path, std::string* error) {
    if (path.empty()) return Fail(error, "cannot create a folder with an empty name");
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) return Fail(error, "cannot create folder " + path.string() + ": " + ec.message());
    if (!std::filesystem::is_directory(path, ec))
        return Fail(error, "cannot create folder " + path.string() + ": not a folder");
    return true;
}

bool CanWriteIn(const std::filesystem::path& folder, std::string* error) {
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
    int code = InjectedFailure(where);
    if (code == 0 && ::access(where.c_str(), W_OK | X_OK) != 0) code = errno;
    if (code != 0) return FailErrno(error, "cannot write in", where, code);
    return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error,
                                         size_t maxBytes, ReadFailure* failure) {
    ReadFailure ignored;
    ReadFailure& why = failure ? *failure : ignored;
    why = ReadFailure::kNone;
    // O_NONBLOCK keeps a FIFO at that path from blocking the open; it is rejected below.
    int fd = -1;
    if (int code = InjectedFailure(path))
        errno = code;
    else
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = errno == ENOENT ? ReadFailure::kMissing : ReadFailure::kUnreadable;
        FailErrno(error, "cannot open", path, errno);
        return std::nullopt;
    }
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};

    struct stat info;
    if (::fstat(fd, &info) != 0) {
        why = ReadFailure::kUnreadable;
        FailErrno(error, "cannot inspect", path, errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        why = ReadFailure::kNotAFile;
        Fail(error, "cannot read " + path.string() + ": not a regular file");
        return std::nullopt;
    }
    auto tooLarge = [&] {
        why = ReadFailure::kTooLarge;
        Fail(error, "cannot read " + path.string() + ": larger than the limit of " +
                        std::to_string(maxBytes) + " bytes");
        return std::nullopt;
    };
    if (static_cast<uintmax_t>(info.st_size) > maxBytes) return tooLarge();

    std::string content;
    content.reserve(static_cast<size_t>(info.st_size));
    char buffer[kChunkBytes];
    for (;;) {
        // One byte past the limit is enough to see that a growing file is too large.
        size_t want = std::min(sizeof buffer, maxBytes + 1 - content.size());
        ssize_t got = ::read(fd, buffer, want);
        if (got < 0) {
            if (errno == EINTR) continue;
            why = ReadFailure::kUnreadable;
            FailErrno(error, "cannot read", path, errno);
            return std::nullopt;
        }
        if (got == 0) break;
        content.append(buffer, static_cast<size_t>(got));
        if (content.size() > maxBytes) return tooLarge();
    }
    return content;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error) {
    int budget = -1;
    {
        std::lock_guard lock(gWriteFailureMutex);
        if (gWriteFailureOnly.empty() || gWriteFailureOnly == AccessKey(path))
            budget = std::exchange(gWriteFailureAfter, -1);
    }
    if (path.filename().empty())
        return Fail(error, "cannot write " + path.string() + ": no file name");

    std::filesystem::path temporary;
    int fd = OpenTemporaryBeside(path, &temporary);
    if (fd < 0) return FailErrno(error, "cannot create a temporary file for", path, errno);

    auto abandon = [&](std::string_view what, int code) {
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        return FailErrno(error, what, path, code);
    };

    if (int code = WriteAll(fd, bytes, budget)) return abandon("cannot write", code);
    if (::fsync(fd) != 0) return abandon("cannot flush", errno);
    // close() can be where a network filesystem finally reports a failed write.
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return abandon("cannot finish writing", errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) return abandon("cannot replace", errno);

    // Without this the rename itself may be lost on power failure, bringing back the old
    // file. The new content is already in place, so a failure here is not worth reporting
    // as a failed write; some filesystems simply cannot sync a folder.
    int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

int RemoveStaleTemporaries(const std::filesystem::path& target, std::string* error) {
    if (error) error->clear();
    const std::filesystem::path folder = FolderOf(target);
    const std::string prefix = TemporaryPrefix(target);
    std::error_code ec;
    std::filesystem::directory_iterator entries(folder, ec);
    // No folder yet: nothing was ever written there.
    if (ec) return 0;
    const int refused = InjectedFailure(folder);
    int removed = 0;
    std::string failures;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        const std::optional<pid_t> writer = TemporaryWriter(name, prefix);
        if (!writer || !WriterIsGone(*writer)) continue;
        // Only files: a folder of that name is not something the game made.
        if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
        const int code = refused ? refused : ::unlink(entry.path().c_str()) == 0 ? 0 : errno;
        if (code == 0) {
            ++removed;
            continue;
        }
        if (!failures.empty()) failures += "; ";
        failures += "cannot remove " + entry.path().string() + ": " + ErrnoText(code);
    }
    if (error) *error = failures;
    return removed;
}

bool MoveAside(const std::filesystem::path& path, std::string* newPath, std::string* error) {
    if (!IsTaken(path)) return FailErrno(error, "cannot move aside", path, ENOENT);
    if (int code = InjectedFailure(FolderOf(path)))
        return FailErrno(error, "cannot move aside", path, code);
    for (int n = 1; n <= kMaxAsideCopies; ++n) {
        std::filesystem::path aside = path;
        aside += ".broken-" + std::to_string(n);
        int code = RenameNoReplace(path, aside);
        if (code == EEXIST) continue;
        if (code != 0) return FailErrno(error, "cannot move aside", path, code);
        if (newPath) *newPath = aside.string();
        return true;
    }
    return Fail(error, "cannot move aside " + path.string() + ": too many earlier copies");
}

void SetWriteFailureForTesting(int afterBytes, const std::filesystem::path& only) {
    std::lock_guard lock(gWriteFailureMutex);
    gWriteFailureAfter = afterBytes;
    gWriteFailureOnly = only.empty() ? std::string() : AccessKey(only);
}

void SetAccessFailureForTesting(const std::filesystem::path& path, int code) {
    std::lock_guard lock(gAccessFailuresMutex);
    if (path.empty())
        gAccessFailures.clear();
    else if (code == 0)
        gAccessFailures.erase(AccessKey(path));
    else
        gAccessFailures[AccessKey(path)] = code;
}

}  // namespace engine
