// cf40718 listen: starts the program cf40718-listen beside this one with the same arguments.
// Listening needs the Qt libraries of the live sources; the other commands start without them.

#include "cli/Command.h"
#include "cli/ConfigFolder.h"
#include "cli/ListenUsage.h"
#include "cli/Print.h"

#include <cerrno>
#include <cstring>
#include <string>
#ifdef _WIN32
#include "core/fs/Wide_windows.h"

#include <process.h>
#else
#include <unistd.h>
#endif
#include <vector>

namespace cf::cli {

extern const Command kListenCommand;

namespace {

// The arguments go on as they were given; cf40718-listen reads them again.
int Run_Listen_Program(const Args& args) {
    const std::string program = Program_Folder() + "/cf40718-listen";
    std::vector<char*> argv;
    std::string arg0 = "cf40718-listen";
    argv.push_back(arg0.data());
    std::vector<std::string> copy = args.given;
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    Out().Flush();
#ifdef _WIN32
    // Windows replaces no process image: the listener runs as a child, and its status is ours.
    std::vector<std::wstring> wide{To_Wide(program + ".exe")};
    for (const std::string& a : args.given)
        wide.push_back(L"\"" + To_Wide(a) + L"\"");
    std::vector<const wchar_t*> wargv;
    for (const std::wstring& a : wide)
        wargv.push_back(a.c_str());
    wargv.push_back(nullptr);
    const intptr_t status = ::_wspawnv(_P_WAIT, wide[0].c_str(), wargv.data());
    if (status >= 0) return static_cast<int>(status);
#else
    execv(program.c_str(), argv.data());
#endif
    const int why = errno;
    return Fail(kListenCommand, "cannot start " + program + ": " + std::strerror(why));
}

} // namespace

const Command kListenCommand = {"listen", kListenSummary, kListenUsage, kListenOptions,
                                Run_Listen_Program};

} // namespace cf::cli
