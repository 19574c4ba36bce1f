#include "platform/TerminationSignals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace cf::platform {

namespace {

int g_readFd = -1;
volatile sig_atomic_t g_writeFd = -1;

void onSignal(int sig) {
    const int saved = errno;
    const unsigned char b = static_cast<unsigned char>(sig);
    if (g_writeFd >= 0) {
        ssize_t n = ::write(g_writeFd, &b, 1); // a full pipe already holds a signal
        (void)n;
    }
    errno = saved;
}

} // namespace

int Install_Termination_Pipe() {
    if (g_readFd >= 0) return g_readFd;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
    g_readFd = fds[0];
    g_writeFd = fds[1];
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    return g_readFd;
}

int Take_Termination_Signal(int readFd) {
    unsigned char buf[64];
    for (;;) {
        ssize_t n = ::read(readFd, buf, sizeof buf);
        if (n > 0) return buf[n - 1];
        if (n < 0 && errno == EINTR) continue;
        return 0;
    }
}

} // namespace cf::platform
