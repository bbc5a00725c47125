#pragma once

#include <filesystem>
#include <string>

namespace engine {

// An advisory lock on a data folder, so that two games started on the same folder do not
// overwrite each other's saves with the last writer winning. It is flock(2) on a lock file
// in the folder: the kernel drops it when the holder's process ends in any way, a crash or
// SIGKILL included, so no stale lock is ever left behind to clean up.
class DataFolderLock {
  public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock on `folder` without waiting. On failure `why` says whether another
    // game holds it or the lock file could not be made (then `busy` is false).
    static DataFolderLock TryLock(const std::filesystem::path& folder, std::string* why = nullptr,
                                  bool* busy = nullptr);

    bool held() const { return fd_ >= 0; }
    // True while the lock file this holds is still in its folder (a removed folder takes
    // the lock with it: nothing can save there any more).
    bool stillLinked() const;

  private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

inline constexpr const char* kDataFolderLockName = "lumivale.lock";

// Whether this process may write in `folder`: the first call for a folder tries the lock
// and keeps it until the process ends; later calls give the same answer. False, with the
// reason in `why`, when another game holds the folder or no lock can be taken there (a lock
// file that cannot be made guards nothing, so nothing is written either).
bool ClaimDataFolder(const std::filesystem::path& folder, std::string* why = nullptr);

}  // namespace engine
