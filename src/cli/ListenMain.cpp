// cf40718-listen: the listen command of cf40718, as a program of its own (see ListenCommand.cpp).

#include "cli/Command.h"

#include <csignal>
#include <string>
#include <vector>

namespace cf::cli {
extern const Command kListenCommand; // ListenCommand.cpp
}

int main(int argc, char** argv) {
    using namespace cf::cli;
#ifdef SIGPIPE // (Windows has none: a closed pipe fails the write there anyway)
    // A closed pipe is a failed write, said on standard error, not a silent end by the signal.
    ::signal(SIGPIPE, SIG_IGN);
#endif
    return Run_Command(kListenCommand, std::vector<std::string>(argv + 1, argv + argc));
}
