#pragma once
// Another writer of a configuration, in a process of its own: it takes the configuration's lock,
// holds it a while, writes a file and ends (its lock goes with it). What a writer that compares
// or reads outside its own hold of the lock overwrites unasked.

#include "core/fs/AtomicFile.h"
#include "core/fs/ConfigLock.h"

#include <cerrno>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cf::test {

// Starts the writer and returns once it holds the lock of `dir`; `holdMs` later it writes
// `bytes` to `path` and ends. -1 when it could not be started or could not lock.
inline pid_t Start_Locked_Writer(const std::string& dir, const std::string& path,
                                 const std::string& bytes, int holdMs) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        ConfigurationLock lock;
        if (lock.Acquire(dir, 10000)) ::_exit(2);
        const char c = 'x';
        if (::write(ready[1], &c, 1) != 1) ::_exit(3);
        ::usleep(static_cast<useconds_t>(holdMs) * 1000);
        ::_exit(Write_File_Atomic(path, bytes) ? 4 : 0);
    }
    ::close(ready[1]);
    char c = 0;
    ssize_t n;
    while ((n = ::read(ready[0], &c, 1)) < 0 && errno == EINTR) {
    }
    ::close(ready[0]);
    if (pid > 0 && n != 1) {
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

// Waits for the writer: true when it wrote its file and ended.
inline bool Wait_Locked_Writer(pid_t pid) {
    int ws = 0;
    return pid > 0 && ::waitpid(pid, &ws, 0) == pid && WIFEXITED(ws) && WEXITSTATUS(ws) == 0;
}

} // namespace cf::test
