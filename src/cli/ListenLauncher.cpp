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
#ifdef _WIN32
#include "core/fs/Wide_windows.h"

#include <process.h>
#else
#include <unistd.h>
#endif
#include <vector>

namespace cf::cli {

extern const Command kListenCommand;

#ifdef _WIN32
namespace {

// One argument as a Windows program splits its command line back (CommandLineToArgvW's rules):
// in quotes, a quote escaped, the backslashes before a quote or the end doubled.
std::wstring quoted(const std::wstring& a) {
    std::wstring out = L"\"";
    size_t slashes = 0;
    for (wchar_t c : a) {
        if (c == L'\\') {
            ++slashes;
            continue;
        }
        out.append(c == L'"' ? 2 * slashes + 1 : slashes, L'\\');
        slashes = 0;
        out += c;
    }
    out.append(2 * slashes, L'\\');
    return out + L"\"";
}

} // namespace
#endif

int Exec_Listen_Program(const Command& cmd, const std::vector<std::string>& args) {
    const std::string program = Program_Folder() + "/cf40718-listen";
    std::vector<std::string> copy = {"cf40718-listen"};
    copy.insert(copy.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    Out().Flush();
#ifdef _WIN32
    // Windows replaces no process image: the listener runs as a child, and its status is ours.
    // The C runtime joins the arguments with blanks as they are: each is quoted here.
    const std::wstring exe = To_Wide(program + ".exe");
    std::vector<std::wstring> wide{quoted(exe)};
    for (const std::string& a : args)
        wide.push_back(quoted(To_Wide(a)));
    std::vector<const wchar_t*> wargv;
    for (const std::wstring& a : wide)
        wargv.push_back(a.c_str());
    wargv.push_back(nullptr);
    const intptr_t status = ::_wspawnv(_P_WAIT, exe.c_str(), wargv.data());
    if (status >= 0) return static_cast<int>(status);
#else
    execv(program.c_str(), argv.data());
#endif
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
