#include "platform/UrlOpener.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace cf::platform {

namespace {

// How long after its start an opener's unsuccessful end still means that nothing was opened.
constexpr std::chrono::seconds kOpenerFailureWindow{20};

} // namespace

struct XdgUrlOpener::Shared {
    std::mutex mutex;
    bool closed = false;
};

XdgUrlOpener::XdgUrlOpener(std::string program)
    : program_(std::move(program)), shared_(std::make_shared<Shared>()) {}

XdgUrlOpener::~XdgUrlOpener() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->closed = true;
}

bool XdgUrlOpener::Open(const std::string& url, const UrlFailed& failed) {
    auto fail = [&](const std::string& reason) {
        if (failed) failed(reason);
        return false;
    };
    if (!Is_Openable_Url(url)) return fail("it is not a web address");
    if (program_.empty()) return fail("no program to open web addresses is set");

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    if (posix_spawn_file_actions_init(&actions) != 0) return fail(std::strerror(errno));
    if (posix_spawnattr_init(&attr) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return fail(std::strerror(errno));
    }
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);

    std::string arg0 = program_, arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, program_.c_str(), &actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return fail("\"" + program_ + "\" cannot be started: " + std::strerror(rc) +
                    (rc == ENOENT && program_ == "xdg-open" ? " (it comes with xdg-utils)" : ""));

    // The opener may live as long as the browser it starts; wait for it off the window's thread.
    // Without a desktop environment xdg-open runs the browser in its place and ends with it: an
    // unsuccessful end after a browser has run a while is the browser's, not a failed opening.
    const auto started = std::chrono::steady_clock::now();
    std::thread([pid, started, program = program_, failed, shared = shared_] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (std::chrono::steady_clock::now() - started > kOpenerFailureWindow) return;
        std::string reason;
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
            reason = "\"" + program + "\" found no web browser to start (exit status " +
                     std::to_string(WEXITSTATUS(status)) + ")";
        else if (WIFSIGNALED(status))
            reason = "\"" + program + "\" was ended by signal " + std::to_string(WTERMSIG(status));
        if (reason.empty() || !failed) return;
        std::lock_guard<std::mutex> lock(shared->mutex);
        if (!shared->closed) failed(reason);
    }).detach();
    return true;
}

} // namespace cf::platform
