// cf40718 table DIR --csv | table --import FILE.csv --into DIR: the receive table as CSV, for a
// spreadsheet, and back.

#include "cli/Command.h"
#include "cli/ConfigFolder.h"
#include "cli/Print.h"
#include "core/configs/ConfigurationOps.h"
#include "core/editors/ReceiveDelimited.h"
#include "core/editors/ReceiveTable.h"
#include "core/fs/ConfigLock.h"
#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/fs/FileReader.h"
#include "core/workspace/ConfigFileNames.h"
#include "core/workspace/SettingsFile.h"
#include "core/workspace/RCobDefFile.h"

#include <cstdio>

namespace cf::cli {

// Carries the receive table from a configuration's RCobDef.xml to CSV on standard output, and from
// a CSV file back into a configuration. Run_Table decides from the options which way to go and
// refuses mixed or incomplete ones; Export and Import then do the work and return the exit status.
// Both read their whole input before they give anything out, so input that fails to read leaves
// neither half a CSV nor a changed table.
extern const Command kTableCommand;

namespace {

constexpr Option kTableOptions[] = {Flag("--csv"), File_Option("--import", "a CSV file", true),
                                    Folder_Option("--into", true)};

int Export(const std::string& given) {
    const ConfigFolder conf = Find_Configuration(given);
    if (conf.dir.empty()) return Fail(kTableCommand, conf.problem);
    const std::string& dir = conf.dir;
    ReceiveTable table;
    bool loaded = true;
    // The loop runs to its end instead of returning at the first error, so that one run reports
    // everything Load found wrong.
    for (const FileError& err : table.Load(Join_Path(dir, kRCobDefFile))) {
        Error_Line(kTableCommand, err.Describe());
        loaded = false;
    }
    if (!loaded) return kExitFailed;
    const std::string csv = Receive_Csv(table);
    Out() << csv;
    return kExitOk;
}

// `dir` is a folder path by now: Run_Table has already turned a configuration's name into its
// folder. The steps go from reading through checking to writing, and each returns before the next
// if it fails.
int Import(const std::string& file, const std::string& dir) {
    std::string text;
    // Standard input has no size to look up and may not end, so it is read with the bound for
    // configuration files. Either way the content lands in `text`.
    if (FileStatus err = file == "-" ? Read_Bounded("/dev/stdin", text, kMaxConfigFileBytes)
                                     : Read_File(file, text))
        return Fail(kTableCommand, err->Describe());
    // The code below dereferences read.table without a test of its own; the return on any failure
    // is what it relies on.
    const ReceiveCsvRead read = Read_Receive_Csv(text);
    if (!read.failures.empty()) {
        for (const DelimitedFailure& f : read.failures)
            Error_Line(kTableCommand, file + ": " + Describe_Delimited_Failure(f, nullptr));
        Error_Line(kTableCommand, "nothing was written");
        return kExitFailed;
    }

    // A folder that does not exist yet becomes a new configuration with its table in one step;
    // one that another program made first is written like any other, under its lock.
    const std::string path = Join_Path(dir, kRCobDefFile);
    // Decides whether the table still has to be saved. A folder made here already holds it, so
    // `created` is true and the save is skipped. It stays false for a folder that existed before,
    // and for one that appeared between the test and the creation; both go through the locked
    // save.
    bool created = false;
    if (!Folder_Exists(dir)) {
        // DIR exists but is something else, such as a plain file, and cannot become a
        // configuration.
        if (!File_Missing(dir)) return Fail(kTableCommand, dir + ": not a folder");
        const std::string bytes = RCobDef_Bytes(read.table->Rows_To_Save());
        if (FileStatus err = Create_Configuration_Folder(dir, {{kRCobDefFile, bytes}}, created))
            return Fail(kTableCommand, err->Describe());
    }
    // Save runs inside the lock, and its status comes back through With_Configuration_Lock, so a
    // lock that cannot be had and a save that fails end the import in the same way.
    if (!created)
        if (FileStatus err = With_Configuration_Lock(dir, [&] { return read.table->Save(path); }))
            return Fail(kTableCommand, err->Describe() + "; nothing was written");
    const int rows = read.table->Used_Rows();
    Out() << "imported " << rows << (rows == 1 ? " row" : " rows") << " from " << file << " into "
          << path << "\n";
    return kExitOk;
}

// The order of the tests picks the message. `table boat --csv --into x` has no --import, so it is
// told that --into goes with --import before --csv is looked at.
int Run_Table(const Args& args) {
    const std::string* import = args.Value("--import");
    const std::string* into = args.Value("--into");
    const bool csv = args.Value("--csv") != nullptr;
    if (import) {
        if (csv) return Usage_Error(kTableCommand, "--csv and --import exclude each other");
        if (!args.operands.empty())
            return Usage_Error(kTableCommand, "unexpected argument '" + args.operands[0] + "'");
        if (!into || into->empty()) return Usage_Error(kTableCommand, "--import needs --into DIR");
        // An existing configuration may be given by its name; any other DIR is the folder to
        // write, made when it is new.
        std::string dir = *into;
        // With `--into boat`, an existing path boat is taken as it is; if there is none, a
        // configuration of that name is used. When the lookup finds nothing either, that is no
        // error here, unlike in Export: `dir` keeps the name and Import makes a new folder of it.
        if (File_Missing(dir) && Is_Single_Name(dir))
            if (const ConfigFolder conf = Find_Configuration(dir); !conf.dir.empty())
                dir = conf.dir;
        return Import(*import, dir);
    }
    if (into) return Usage_Error(kTableCommand, "--into goes with --import");
    if (!csv) return Usage_Error(kTableCommand, "expects --csv or --import");
    if (args.operands.size() != 1 || args.operands[0].empty())
        return Usage_Error(kTableCommand, "expects one configuration folder");
    return Export(args.operands[0]);
}

} // namespace

// The limits in the help, 250 rows and 2000 bytes, are plain text and do not follow the constants
// the checks use. A change to one needs a change to the other.
const Command kTableCommand = {
    "table",
    "the receive table as CSV, and a CSV file as the receive table",
    "usage: cf40718 table DIR --csv\n"
    "       cf40718 table --import FILE.csv --into DIR\n\n"
    "--csv writes the receive table of the configuration DIR (a folder, or the name of a\n"
    "configuration in the configurator's workspace; its rows in use) to\n"
    "standard output as CSV: RFC 4180 quoting, UTF-8, lines ended by CR LF, and a header line of\n"
    "the editor's column titles: PGN, Source Address, Transport Protocol, Fast Packet, Start\n"
    "Byte, Num Bytes, Cancel Data, On Request, Time(ms), Mnemonic.\n\n"
    "--import reads such a file (\"-\" reads standard input) and makes it the receive table of\n"
    "DIR (a folder, or the name of a configuration in the configurator's workspace), replacing\n"
    "the table there; a DIR that is neither becomes a new configuration folder. The header names "
    "the columns in any order, by their titles or by the attribute\n"
    "names of RCobDef.xml (ID_DEV, MultiFrame ...), letter case ignored; a column it lacks is\n"
    "empty (On Request \"N\", Time(ms) \"1000\"), an unknown column is refused. Every row must\n"
    "pass the receive editor's checks (check columns hold Y, N or nothing; no row after an\n"
    "empty PGN; at most 250 rows; 2000 bytes of receive buffer). Every failure is named by its\n"
    "line and column, and then nothing is written. The file is written under the\n"
    "configuration's lock and replaced in one step. An export imported again gives the same\n"
    "RCobDef.xml.\n\n"
    "Exit status 0 on success; 1 when a file cannot be read or written or a row fails; 2 on a\n"
    "usage error.\n",
    kTableOptions,
    Run_Table,
};

} // namespace cf::cli
