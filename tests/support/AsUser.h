#pragma once
// Runs part of a test as an unprivileged user, in a child process: `nobody` when the tests run
// as root (as CI does, and root passes every permission check), else the user running them.

#include <cerrno>
#include <cstring>
#include <functional>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cf::test {

struct UserIds {
    uid_t uid;
    gid_t gid;
};

// The user the child runs as; nothing when the tests run as root and there is no `nobody`.
inline std::optional<UserIds> Unprivileged_User() {
    if (::geteuid() != 0) return UserIds{::geteuid(), ::getegid()};
    if (const passwd* pw = ::getpwnam("nobody")) return UserIds{pw->pw_uid, pw->pw_gid};
    return std::nullopt;
}

// Runs `body` as that user and returns what it returned; `failure` receives why it could not
// (the caller then skips). The body's own checks go into the text it returns: assertions in the
// child would not reach the test.
inline std::string Run_Unprivileged(const std::function<std::string()>& body,
                                    std::string& failure) {
    failure.clear();
    const std::optional<UserIds> user = Unprivileged_User();
    if (!user) {
        failure = "no unprivileged user to run as";
        return {};
    }
    int fds[2];
    if (::pipe(fds) != 0) {
        failure = std::string("pipe: ") + std::strerror(errno);
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(user->gid) != 0 ||
             ::setuid(user->uid) != 0 || ::geteuid() == 0))
            ::_exit(3);
        const std::string out = body();
        size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) out.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int ws = 0;
    if (pid < 0 || ::waitpid(pid, &ws, 0) != pid || !WIFEXITED(ws) || WEXITSTATUS(ws) != 0)
        failure = "the child running as the unprivileged user failed";
    return out;
}

} // namespace cf::test
