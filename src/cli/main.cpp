// cf40718: the configurator's work from the command line, for scripts and support.

#include "cli/Command.h"
#include "cli/Print.h"
#include "core/catalog/PgnCatalog.h"
#include "core/workspace/AppState.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

namespace cf::cli {

extern const Command kCheckCommand;       // CheckCommand.cpp
extern const Command kBuildImagesCommand; // BuildImagesCommand.cpp
extern const Command kInspectCommand;     // InspectCommand.cpp
extern const Command kPgnCommand;         // PgnCommand.cpp
extern const Command kLearnCommand;       // LearnCommand.cpp
extern const Command kListenCommand;      // ListenLauncher.cpp
extern const Command kDiffCommand;        // DiffCommand.cpp
extern const Command kRestoreCommand;     // RestoreCommand.cpp
extern const Command kMapCommand;         // MapCommand.cpp
extern const Command kListCommand;        // ListCommand.cpp
extern const Command kTableCommand;       // TableCommand.cpp
extern const Command kNewCommand;         // NewCommand.cpp
extern const Command kDevicesCommand;     // DevicesCommand.cpp

// The commands, in the order the help lists them.
// One a line, so that a new command is one line here and one in CMakeLists.txt.
// clang-format off
static const Command* const kCommands[] = {
    &kNewCommand,
    &kCheckCommand,
    &kBuildImagesCommand,
    &kInspectCommand,
    &kPgnCommand,
    &kLearnCommand,
    &kListenCommand,
    &kDiffCommand,
    &kRestoreCommand,
    &kMapCommand,
    &kListCommand,
    &kTableCommand,
    &kDevicesCommand,
};
// clang-format on

static void printHelp(Printer& out) {
    out << "Usage: cf40718 COMMAND [ARGS...]\n"
           "  or:  cf40718 COMMAND --help\n"
           "  or:  cf40718 --version\n\n"
           "The GW40718 configurator's work from the command line: checks and builds the\n"
           "configurations of the GW40718 NMEA 2000 / Ethernet converter without the windows of\n"
           "the configurator (Quillmarch_NMEA2000_Ethernet), for installers who prepare many\n"
           "boats from scripts and for support. It never sends anything on the bus or to the\n"
           "device.\n\n"
           "A command that takes a configuration folder (DIR) also takes a configuration's name:\n"
           "an existing path is always that path; otherwise the name is looked up in the\n"
           "PROJECTS folder of the workspace the configurator uses (~/.local/share/cf40718 for\n"
           "the installed program), and the message says where it looked.\n\n"
           "Commands:\n";
    for (const Command* c : kCommands)
        out << "  " << c->name << std::string(16 - std::min<size_t>(15, std::strlen(c->name)), ' ')
            << c->summary << "\n";
    out << "\nEach command's --help says what it takes and does; the manual page cf40718(1)\n"
           "holds them all.\n";
}

} // namespace cf::cli

int main(int argc, char** argv) {
    using namespace cf::cli;
#ifdef SIGPIPE // (Windows has none: a closed pipe fails the write there anyway)
    // A closed pipe is a failed write, said on standard error, not a silent end by the signal.
    ::signal(SIGPIPE, SIG_IGN);
#endif
    if (argc < 2) {
        printHelp(Err());
        return kExitUsage;
    }
    std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        printHelp(Out());
        return Finish_Output(nullptr, kExitOk);
    }
    if (name == "--version") {
        Out() << "cf40718 " << cf::kSoftwareVersion << " (PGN catalog: " << cf::Pgn_Catalog_Source()
              << ")\n";
        return Finish_Output(nullptr, kExitOk);
    }
    for (const Command* c : kCommands)
        if (name == c->name) {
            return Run_Command(*c, std::vector<std::string>(argv + 2, argv + argc));
        }
    Err() << "cf40718: unknown command '" << name << "'\n\n";
    printHelp(Err());
    return kExitUsage;
}
