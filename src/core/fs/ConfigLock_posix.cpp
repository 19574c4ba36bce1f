#include "core/fs/ConfigLock.h"

#include "core/fs/AtomicFile.h"
#include "core/fs/FilePaths.h"
#include "core/fs/Folders.h"
#include "core/fs/TempFiles.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace cf {

namespace {

FileError lockError(const std::string& dir, const std::string& why) {
    return FileError{dir, "cannot lock the configuration, so nothing was changed: " + why, 0, 0};
}

// What killed runs left in a folder: files replaced together are finished first (their new
// files have temporary names until then), then the temporary names go.
void removeLeftoversIn(const std::string& folder) {
    if (Finish_Files_Together(folder)) return; // tried again by the next writer
    Remove_Stale_Temps(folder);
}

// ... in the folder and in the real folders directly in it.
void removeLeftovers(const std::string& dir) {
    removeLeftoversIn(dir);
    std::vector<FolderEntry> entries;
    if (List_Folder(dir, entries)) return;
    for (const FolderEntry& e : entries)
        if (e.kind == PathKind::Folder && !Is_Temp_File_Name(e.name))
            removeLeftoversIn(Join_Path(dir, e.name));
}

} // namespace

ConfigurationLock::ConfigurationLock(ConfigurationLock&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

ConfigurationLock& ConfigurationLock::operator=(ConfigurationLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FileStatus ConfigurationLock::Acquire(const std::string& dir, int waitMs) {
    Release();
    if (dir.empty()) return FileError{"", "no configuration is active", 0, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        // Reading the folder is all it takes: a folder its user may not write (while bin and
        // history are writable), or one made by another user, locks the same way.
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return lockError(dir, std::strerror(errno));
        int rc;
        while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (rc == 0) {
            // A folder put in place of the one locked (renamed over it meanwhile) is not locked:
            // try again on the one the name gives now.
            struct stat held {
            }, named{};
            if (::fstat(fd, &held) == 0 && ::stat(dir.c_str(), &named) == 0 &&
                held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
                fd_ = fd;
                removeLeftovers(dir);
                return std::nullopt;
            }
            ::close(fd);
            continue;
        }
        const int err = errno;
        ::close(fd);
        if (err != EWOULDBLOCK) return lockError(dir, std::strerror(err));
        if (std::chrono::steady_clock::now() >= deadline) {
            FileError busy{dir,
                           "the configuration is busy: another program is writing it; nothing "
                           "was changed",
                           0, 0};
            busy.busy = true;
            return busy;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void ConfigurationLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}

FileStatus With_Configuration_Lock(const std::string& dir, const std::function<FileStatus()>& work,
                                   int waitMs) {
    ConfigurationLock lock;
    if (FileStatus err = lock.Acquire(dir, waitMs)) return err;
    return work();
}

} // namespace cf
