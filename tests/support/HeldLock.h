#pragma once
// A configuration's lock held by another process: a child that takes the lock, says so, and
// holds it until the object goes.

#include "core/fs/ConfigLock.h"

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace cf::test {

class HeldLock {
public:
    explicit HeldLock(const std::string& dir) {
        int ready[2], done[2];
        if (::pipe(ready) != 0 || ::pipe(done) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(done[1]);
            ConfigurationLock lock;
            const char ok = lock.Acquire(dir, 0) ? 'n' : 'y';
            (void)!::write(ready[1], &ok, 1);
            char c;
            (void)!::read(done[0], &c, 1); // until the parent closes its end
            lock.Release();
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(done[0]);
        done_ = done[1];
        char c = 'n';
        held_ = pid_ > 0 && ::read(ready[0], &c, 1) == 1 && c == 'y';
        ::close(ready[0]);
    }
    ~HeldLock() {
        if (done_ >= 0) ::close(done_);
        if (pid_ > 0) {
            int ws;
            ::waitpid(pid_, &ws, 0);
        }
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    bool held() const { return held_; }

private:
    pid_t pid_ = -1;
    int done_ = -1;
    bool held_ = false;
};

} // namespace cf::test
