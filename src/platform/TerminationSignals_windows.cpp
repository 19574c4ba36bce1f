#include "platform/TerminationSignals.h"

namespace cf::platform {

// Windows ends a program through its window (WM_CLOSE) or its console, not through signals:
// there is no pipe, and the caller watches nothing.
int Install_Termination_Pipe() {
    return -1;
}

int Take_Termination_Signal(int readFd) {
    (void)readFd;
    return 0;
}

} // namespace cf::platform
