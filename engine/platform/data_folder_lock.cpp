/*
 * Guards a data folder in two layers. DataFolderLock owns one open descriptor, and the flock lives
 * exactly as long as that descriptor stays open. ClaimDataFolder keeps such locks in a
 * process-wide map under a mutex and answers repeated calls from it, refusals included.
 */
#include "engine/platform/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

namespace engine {

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

// The source is set to -1 so that its destructor does not close the descriptor, which would drop
// the lock under its new owner.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        // A lock already held here is released before the other one is taken over.
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

DataFolderLock DataFolderLock::TryLock(const std::filesystem::path& folder, std::string* why,
                                       bool* busy) {
    if (busy) *busy = false;
    const std::filesystem::path file = folder / kDataFolderLockName;
    // CLOEXEC: a browser or helper the game starts must not inherit the lock and keep the
    // folder locked after the game is gone.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (why) *why = "cannot open the lock file " + file.string() + ": " + std::strerror(errno);
        return {};
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            if (busy) *busy = true;
            if (why) *why = "another Lumivale is using the data folder " + folder.string();
        } else if (why) {
            *why = "cannot lock " + file.string() + ": " + std::strerror(error);
        }
        return {};
    }
    return DataFolderLock(fd);
}

// fstat works on the open descriptor even after the file is deleted; the link count is then 0.
bool DataFolderLock::stillLinked() const {
    struct stat info {};
    return fd_ >= 0 && ::fstat(fd_, &info) == 0 && info.st_nlink > 0;
}

bool ClaimDataFolder(const std::filesystem::path& folder, std::string* why) {
    struct Claim {
        DataFolderLock lock;
        bool refused = false;
        std::string reason;
    };
    static std::mutex mutex;
    static std::map<std::string, Claim, std::less<>> claims;
    std::lock_guard<std::mutex> guard(mutex);

    // Folders that are gone (tests make and remove many) give their descriptors back.
    std::erase_if(claims, [](const auto& entry) {
        // Refused claims hold no descriptor, so they stay and keep their answer. An erased entry
        // lets a folder made again at that path be locked afresh.
        return entry.second.lock.held() && !entry.second.lock.stillLinked();
    });
    std::filesystem::path normal = folder.lexically_normal();
    // A trailing separator leaves an empty file name, so "a/./b/" normalizes to "a/b/" and then
    // shares the key "a/b".
    if (!normal.has_filename() && normal.has_parent_path()) normal = normal.parent_path();
    const std::string key = normal.string();
    // The map must be asked before locking: flock treats a second open of the same file as a
    // rival, even within one process.
    if (auto found = claims.find(key); found != claims.end()) {
        if (found->second.refused && why) *why = found->second.reason;
        return !found->second.refused;
    }
    Claim claim;
    claim.lock = DataFolderLock::TryLock(folder, &claim.reason);
    claim.refused = !claim.lock.held();
    const bool allowed = !claim.refused;
    // The reason is copied out before the claim is moved into the map.
    if (!allowed && why) *why = claim.reason;
    claims.emplace(key, std::move(claim));
    return allowed;
}

}  // namespace engine
