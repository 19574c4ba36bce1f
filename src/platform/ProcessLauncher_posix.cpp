#include "platform/ProcessLauncher.h"

#include "core/update/Arguments.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace cf::platform {

namespace {

using Clock = std::chrono::steady_clock;

// A descriptor that becomes readable when the process ends, or -1 where the kernel has none.
int openPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
    long fd = ::syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) {
        ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
        return static_cast<int>(fd);
    }
#endif
    (void)pid;
    return -1;
}

// Waits up to `ms` for the process behind `pidfd` to end (or simply sleeps without one).
void waitAtMost(int pidfd, std::chrono::milliseconds ms) {
    if (pidfd >= 0) {
        pollfd p{pidfd, POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(ms.count()));
    } else {
        std::this_thread::sleep_for(ms);
    }
}

std::string spawnError(int err, bool windowsWithoutWine) {
    std::string reason = std::strerror(err);
    if (windowsWithoutWine && (err == ENOEXEC || err == EACCES))
        reason += " (a Windows program, and wine was not found on PATH)";
    return reason;
}

} // namespace

bool Is_Windows_Program(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char head[2] = {0, 0};
    ssize_t n = ::read(fd, head, 2);
    ::close(fd);
    return n == 2 && head[0] == 'M' && head[1] == 'Z';
}

std::string Find_On_Path(const std::string& name) {
    const char* path = ::getenv("PATH");
    if (!path || name.empty() || name.find('/') != std::string::npos) return {};
    std::string all = path;
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        std::string dir = all.substr(start, end - start);
        start = end + 1;
        if (dir.empty() || dir[0] != '/') continue; // relative entries name no fixed program
        std::string candidate = dir + "/" + name;
        struct stat sb;
        if (::stat(candidate.c_str(), &sb) == 0 && S_ISREG(sb.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

LaunchResult PosixProcessLauncher::Start_Program(const std::string& program,
                                                 const std::string& parameters, int tipo) {
    (void)tipo; // no window-show mode to pass on here
    LaunchResult result;

    std::vector<std::string> args;
    bool windowsProgram = Is_Windows_Program(program);
    std::string wine = windowsProgram ? Find_On_Path("wine") : std::string();
    std::string executable = wine.empty() ? program : wine;
    if (!wine.empty()) args.push_back(wine);
    args.push_back(program);
    for (std::string& a : Split_Arguments(parameters))
        args.push_back(std::move(a));
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        result.reason = std::strerror(ENOMEM);
        return result;
    }
    if (posix_spawnattr_init(&attr) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        result.reason = std::strerror(ENOMEM);
        return result;
    }
    // The updater gets the standard three descriptors and nothing else of ours, no blocked
    // signals and the default action for every signal.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    int rc = posix_spawn(&pid, executable.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        result.reason = spawnError(rc, windowsProgram && wine.empty());
        return result;
    }
    result.pid = pid;

    int pidfd = openPidFd(pid);
    const Clock::time_point start = Clock::now();
    for (;;) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR)) {
            // Ended (an unreadable status counts as ended, too).
            result.outcome = LaunchResult::Outcome::Ended;
            if (r == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
            if (r == pid && WIFSIGNALED(status)) result.exitSignal = WTERMSIG(status);
            break;
        }
        if (Clock::now() - start >= limits_.bound) {
            result.outcome = LaunchResult::Outcome::StillRunning;
            Count_Until_Ended([pid] {
                int st = 0;
                while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
                }
            });
            break;
        }
        ++result.polls;
        waitAtMost(pidfd, limits_.poll);
    }
    if (pidfd >= 0) ::close(pidfd);
    return result;
}

} // namespace cf::platform
