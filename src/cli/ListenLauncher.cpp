// cf40718 listen: starts the program cf40718-listen beside this one with the same arguments.
// Listening needs the Qt libraries of the live sources; the other commands start without them.

#include "cli/ListenLauncher.h"
#include "cli/Command.h"
#include "cli/ConfigFolder.h"
#include "cli/ListenUsage.h"
#include "cli/Print.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace cf::cli {

extern const Command kListenCommand;

int Exec_Listen_Program(const Command& cmd, const std::vector<std::string>& args) {
    const std::string program = Program_Folder() + "/cf40718-listen";
    std::vector<std::string> copy = {"cf40718-listen"};
    copy.insert(copy.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    Out().Flush();
    execv(program.c_str(), argv.data());
    const int why = errno;
    return Fail(cmd, "cannot start " + program + ": " + std::strerror(why));
}

namespace {

// The arguments go on as they were given; cf40718-listen reads them again.
int Run_Listen_Program(const Args& args) {
    return Exec_Listen_Program(kListenCommand, args.given);
}

} // namespace

const Command kListenCommand = {"listen", kListenSummary, kListenUsage, kListenOptions,
                                Run_Listen_Program};

} // namespace cf::cli
