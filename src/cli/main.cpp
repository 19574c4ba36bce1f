// cf40718: the configurator's work from the command line, for scripts and support.

#include "cli/Command.h"
#include "cli/Print.h"
#include "core/catalog/PgnCatalog.h"
#include "core/workspace/AppState.h"
#include "core/workspace/KeptFiles.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>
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

// What the command removed and kept open (the old pair's folder, the record's dropped entry, the
// index it replaced) is freed by a child that outlives this process: the caller does not wait
// for the disk to trim those blocks, and the folders are already as they stay. The child keeps
// nothing else open, not even the standard outputs, so that nobody waits on it; where it cannot
// be made, the blocks are freed here.
static void handOffKeptFiles() {
    std::vector<int> kept = cf::Take_Kept_Files();
    if (kept.empty()) return;
    std::sort(kept.begin(), kept.end());
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Nothing of the run's own is left for an interrupt to clean up here.
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGTERM, SIG_DFL);
        unsigned from = 0;
        for (int fd : kept) {
            if (static_cast<unsigned>(fd) > from)
                ::close_range(from, static_cast<unsigned>(fd) - 1, 0);
            from = static_cast<unsigned>(fd) + 1;
        }
        ::close_range(from, ~0U, 0);
        ::_exit(0); // closing the kept descriptors frees their blocks
    }
    for (int fd : kept)
        ::close(fd); // the child's now, or freed here when there is none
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
            cf::Keep_Removed_Files(true);
            const int status = Run_Command(*c, std::vector<std::string>(argv + 2, argv + argc));
            handOffKeptFiles();
            return status;
        }
    Err() << "cf40718: unknown command '" << name << "'\n\n";
    printHelp(Err());
    return kExitUsage;
}
