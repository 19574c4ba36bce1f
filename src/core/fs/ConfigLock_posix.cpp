// The configuration lock on POSIX systems: flock(2) on a read-only descriptor of the folder.
#include "core/fs/ConfigLock.h"

#include "core/fs/detail/ConfigLockShared.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace cf {

FileStatus ConfigurationLock::Acquire(const std::string& dir, int waitMs) {
    Release();
    if (dir.empty()) return FileError{"", "no configuration is active", 0, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        // Reading the folder is all it takes: a folder its user may not write (while bin and
        // history are writable), or one made by another user, locks the same way.
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return detail::Lock_Error(dir, std::strerror(errno));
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
                detail::Remove_Leftovers(dir);
                return std::nullopt;
            }
            ::close(fd);
            continue;
        }
        const int err = errno;
        ::close(fd);
        if (err != EWOULDBLOCK) return detail::Lock_Error(dir, std::strerror(err));
        if (std::chrono::steady_clock::now() >= deadline) return detail::Busy_Error(dir);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void ConfigurationLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}

} // namespace cf
