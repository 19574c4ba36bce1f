// cf40718: the configurator's work from the command line, for scripts and support.

#include "cli/Command.h"
#include "cli/Print.h"
#include "core/catalog/PgnCatalog.h"
#include "core/workspace/AppState.h"

#include <algorithm>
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
extern const Command kDevicesCommand;     // DevicesCommand.cpp

// The commands, in the order the help lists them.
static const Command* const kCommands[] = {
    &kCheckCommand, &kBuildImagesCommand, &kInspectCommand, &kPgnCommand,
    &kLearnCommand, &kListenCommand,      &kDiffCommand,    &kRestoreCommand,
    &kMapCommand,   &kListCommand,        &kTableCommand,   &kDevicesCommand,
};

static void printHelp(Printer& out) {
    out << "usage: cf40718 COMMAND [ARGS...]\n"
           "       cf40718 COMMAND --help\n"
           "       cf40718 --version\n\n"
           "The GW40718 configurator's work from the command line.\n\n"
           "Commands:\n";
    for (const Command* c : kCommands)
        out << "  " << c->name << std::string(16 - std::min<size_t>(15, std::strlen(c->name)), ' ')
            << c->summary << "\n";
}

} // namespace cf::cli

int main(int argc, char** argv) {
    using namespace cf::cli;
    if (argc < 2) {
        printHelp(Err());
        return kExitUsage;
    }
    std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        printHelp(Out());
        return kExitOk;
    }
    if (name == "--version") {
        Out() << "cf40718 " << cf::kSoftwareVersion << " (PGN catalog: " << cf::Pgn_Catalog_Source()
              << ")\n";
        return kExitOk;
    }
    for (const Command* c : kCommands)
        if (name == c->name) {
            return Run_Command(*c, std::vector<std::string>(argv + 2, argv + argc));
        }
    Err() << "cf40718: unknown command '" << name << "'\n\n";
    printHelp(Err());
    return kExitUsage;
}
