/*
 * Lets one writer at a time change a configuration folder, through an exclusive flock on a lock
 * file inside it. Acquire polls until it holds the file or the deadline passes; Release deletes
 * the file and closes the descriptor. fd_ tells whether a lock is held, and path_ has a meaning
 * only while it is. With_Configuration_Lock ties both ends to the run of one function.
 */
#include "core/workspace/ConfigLock.h"

#include "core/workspace/FileIo.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace cf {

ConfigurationLock::ConfigurationLock(ConfigurationLock&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)) {
    // With fd_ at -1 the moved-from object's Release does nothing, so the file is unlinked once,
    // by the new owner.
    other.fd_ = -1;
}

ConfigurationLock& ConfigurationLock::operator=(ConfigurationLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

FileStatus ConfigurationLock::Acquire(const std::string& dir, int waitMs) {
    Release();
    if (dir.empty()) return FileError{"", "no configuration is active", 0, 0};
    const std::string path = Join_Path(dir, kLockFileName);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        // flock needs no write access, so an existing lock file that this user may only read still
        // serves.
        if (fd < 0 && (errno == EACCES || errno == EROFS))
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            const int err = errno;
            // Success here leaves fd_ at -1, so Release has nothing to undo.
            if (err == EACCES || err == EROFS || err == ENOENT || err == ENOTDIR)
                return std::nullopt; // nothing can be written there anyway
            return FileError{dir, std::string("cannot lock the configuration: ") + std::strerror(err),
                             0, 0};
        }
        int rc;
        while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (rc == 0) {
            // The holder before us removes the file as it ends; a lock on a file that is no
            // longer the one of that name locks nothing, so try again on the new one.
            struct stat held {}, named {};
            if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
                held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
                fd_ = fd;
                path_ = path;
                Remove_On_Interrupt(path_);
                return std::nullopt;
            }
            ::close(fd);
            continue;
        }
        // Kept before close, which may change errno.
        const int err = errno;
        ::close(fd);
        if (err != EWOULDBLOCK)
            return FileError{dir, std::string("cannot lock the configuration: ") + std::strerror(err),
                             0, 0};
        // Checked only after a failed try, so a waitMs of 0 still makes one attempt.
        if (std::chrono::steady_clock::now() >= deadline)
            return FileError{dir,
                             "the configuration is busy: another program is writing it; nothing "
                             "was changed",
                             0, 0};
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void ConfigurationLock::Release() {
    if (fd_ < 0) return;
    // Removed while still held, so that nobody locks the old file after us.
    ::unlink(path_.c_str());
    Forget_Temp_File(path_);
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

FileStatus With_Configuration_Lock(const std::string& dir, const std::function<FileStatus()>& work,
                                   int waitMs) {
    // Its destructor releases the lock once work has returned, or when it throws.
    ConfigurationLock lock;
    if (FileStatus err = lock.Acquire(dir, waitMs)) return err;
    return work();
}

} // namespace cf
