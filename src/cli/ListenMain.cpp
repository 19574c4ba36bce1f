// cf40718-listen: the commands of cf40718 that listen to a live bus, as a program of their own
// (see ListenCommand.cpp): listen, and devices SOURCE (started as "cf40718-listen devices ...").

#include "cli/Command.h"

#include <csignal>
#include <string>
#include <vector>

namespace cf::cli {
extern const Command kListenCommand;        // ListenCommand.cpp
extern const Command kDevicesListenCommand; // DevicesListen.cpp
} // namespace cf::cli

int main(int argc, char** argv) {
    using namespace cf::cli;
#ifdef SIGPIPE // (Windows has none: a closed pipe fails the write there anyway)
    // A closed pipe is a failed write, said on standard error, not a silent end by the signal.
    ::signal(SIGPIPE, SIG_IGN);
#endif
    if (argc > 1 && std::string(argv[1]) == "devices")
        return Run_Command(kDevicesListenCommand, std::vector<std::string>(argv + 2, argv + argc));
    return Run_Command(kListenCommand, std::vector<std::string>(argv + 1, argv + argc));
}
