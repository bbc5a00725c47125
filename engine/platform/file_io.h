#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr size_t kDefaultMaxReadBytes = 16 * 1024 * 1024;

// True for an existing regular file (or a link to one); folders do not count.
bool FileExists(const std::filesystem::path& path);

// Creates the folder and its missing parents. An existing folder is fine; an existing
// non-folder at that path is an error.
bool CreateFolders(const std::filesystem::path& path, std::string* error = nullptr);

// Why a read gave nothing. A file the user may not open (or that the disk fails to give
// back) may still hold good data, so callers keep it; one that is no file or far too large
// is damage.
enum class ReadFailure { kNone, kMissing, kUnreadable, kNotAFile, kTooLarge };

// The whole content of a regular file. A file larger than maxBytes is an error and is never
// read in full, so a corrupt or hostile file cannot exhaust memory.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
                                         std::string* error = nullptr,
                                         size_t maxBytes = kDefaultMaxReadBytes,
                                         ReadFailure* failure = nullptr);

// Whether files can be created, replaced and renamed in the folder; when not, `error` says
// why (a read-only folder or disk, a missing folder).
bool CanWriteIn(const std::filesystem::path& folder, std::string* error = nullptr);

// Replaces the file so that a reader (or the next launch after a crash or a full disk) sees
// either the old content or the new one, never a mix: the bytes go to a temporary file in
// the same folder, are synced, and the temporary file is renamed over the target. On
// failure the temporary file is removed and the old target is left as it was. A target
// that exists and is no regular file (a folder, a device, a FIFO, or a link to one) is
// refused untouched. `code` receives the system's error number of a failure (ENOSPC for a
// full disk).
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error = nullptr, int* code = nullptr);

// The bytes an unprivileged writer may still put in the folder's filesystem; nullopt when
// the system cannot say.
std::optional<uint64_t> FreeBytesIn(const std::filesystem::path& folder);

// The game's rule for every file it keeps beside the save (replays, preferences, the games
// profile): one is written only while this much stays free after it, for the save and its
// backup (each a few hundred bytes; a save may grow to a megabyte before it is taken for
// damage). Nothing else ever takes the save's last room.
inline constexpr uint64_t kRoomLeftForTheSaveBytes = 1 << 20;

// Whether `bytes` more may go into the folder under that rule; true when the system cannot
// say how much is free.
bool LeavesRoomForTheSave(const std::filesystem::path& folder, uint64_t bytes);

// True for the errors that mean the disk (or the user's share of it) is full.
bool IsDiskFull(int code);

// Removes the temporary files that WriteFileAtomically left beside `target` when the game
// was killed mid-save: only names of its own pattern, and only those whose writer no longer
// runs (a process alive under that id may be writing right now). Returns how many went;
// `error` collects the ones that could not be removed.
int RemoveStaleTemporaries(const std::filesystem::path& target, std::string* error = nullptr);

// Removes a file the game made; false (and why in `error`) when it stays.
bool RemoveFile(const std::filesystem::path& path, std::string* error = nullptr);

// Renames a file that could not be used to "<name>.broken-<n>" with the first free n, so a
// player's broken data is kept for inspection and never overwritten by a later one.
bool MoveAside(const std::filesystem::path& path, std::string* newPath = nullptr,
               std::string* error = nullptr);

// Makes the next WriteFileAtomically (to `only`, when given) fail with "no space left" once
// it has written afterBytes bytes, as a full disk would. It applies to one write only; a
// negative value clears a pending failure.
void SetWriteFailureForTesting(int afterBytes, const std::filesystem::path& only = {});

// Makes the folder behave as a small disk of `bytes` bytes, empty when this is called:
// every file written under it through WriteFileAtomically takes whole 4 KiB blocks, a write
// that would not fit fails with "no space left" (its temporary file needs room beside the
// old file), and FreeBytesIn reports what is left. Removing a file frees nothing. An empty folder
// path lifts it.
void SetDiskSizeForTesting(const std::filesystem::path& folder, uint64_t bytes);

// Makes the system refuse `path` with the error `code` (EACCES, EROFS...), as it would a
// file the user may not open or a folder that cannot be written: reading that file, and
// CanWriteIn, writing, moving aside and removing in that folder, fail. Permission bits do not
// stop root, so tests inject the refusal here. Code 0 lifts it; an empty path lifts all.
void SetAccessFailureForTesting(const std::filesystem::path& path, int code);

}  // namespace engine
