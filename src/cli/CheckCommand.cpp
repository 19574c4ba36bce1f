// cf40718 check DIR: the checks of both configuration editors over a configuration folder.

#include "cli/CheckLog.h"
#include "cli/Command.h"
#include "cli/ConfigFolder.h"
#include "cli/Print.h"
#include "core/catalog/ConfigWarnings.h"
#include "core/editors/ParGenChecks.h"
#include "core/editors/ReceiveChecks.h"
#include "core/editors/ReceiveTable.h"
#include "core/image/Images.h"
#include "core/lang/TextTable.h"
#include "core/workspace/AppState.h"
#include "core/workspace/ConfigFileNames.h"
#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/workspace/ParGenFile.h"

namespace cf::cli {

// Runs the check command on one configuration folder and turns the result into printed lines and
// an exit status. Run_Check resolves the folder, then either hands over to the bus log audit or
// goes on itself: it finishes an interrupted image write, loads both files, runs the two editors'
// checks and gathers warnings. A load error or a failed check ends the run with kExitFailed, while
// warnings leave the status at kExitOk. The declaration comes first because Run_Check names the
// command in its error lines, and the command's definition at the end in turn points to Run_Check.
extern const Command kCheckCommand;

namespace {

int Run_Check(const Args& args) {
    if (args.operands.size() != 1)
        return Usage_Error(kCheckCommand, "expects one configuration folder");
    const ConfigFolder conf = Find_Configuration(args.operands[0]);
    // An empty dir is how a failed lookup shows, with the reason in problem. From here on the
    // resolved dir is used and not the operand, which may be just the name of a configuration in
    // the workspace.
    if (conf.dir.empty()) return Fail(kCheckCommand, conf.problem);
    const std::string& dir = conf.dir;
    if (args.Value("--log")) return Run_Check_Log(kCheckCommand, dir, args);
    // This test has to follow the --log branch: once that has returned, either option here is
    // known to stand without a log.
    if (args.Value("--format") || args.Value("--fix"))
        return Usage_Error(kCheckCommand, "--format and --fix go with --log");

    // The images in bin are never left from two builds: a pair whose writing was cut short is
    // finished here, or said to be there.
    bool finished = false;
    // An error here is only a warning, since the checks below read the two XML files and not the
    // images. It is printed directly, so it does not add to the warning count of the last line.
    if (FileStatus err = image::Finish_Before_Reading(Join_Path(dir, kBinFolder), &finished))
        Out() << "warning: " << err->Describe() << "\n";
    else if (finished)
        Out() << Join_Path(dir, kBinFolder)
              << ": an interrupted write of the images was finished\n";

    // The files as the editors show them: defaults for what is missing, list indexes outside
    // their lists at their defaults, at most 250 table rows.
    bool loaded = true;
    ParGenSettings settings;
    if (FileStatus err = Read_ParGen(Join_Path(dir, kParGenFile), settings)) {
        Error_Line(kCheckCommand, err->Describe());
        loaded = false;
    }
    // The checks and warnings below judge these adjusted values, so a list index outside its list
    // is not reported by them as it stands in the file.
    settings = Settings_As_Shown(settings);
    ReceiveTable table;
    for (const FileError& err : table.Load(Join_Path(dir, kRCobDefFile))) {
        Error_Line(kCheckCommand, err.Describe());
        loaded = false;
    }
    // Tested only after both files were read, so one run reports the load errors of both.
    if (!loaded) return kExitFailed;

    // The state serves only to look up message texts, here the built-in ones.
    AppState st;
    Build_Default_Texts(st.Texts);
    // Controllo_Dati takes the settings and gives a text index; Controllo_dati below, different
    // only in the case of one letter, takes the table and gives a failure that still has to be
    // worded. The table is checked only when the settings pass, so one run prints at most one
    // failure.
    if (std::optional<int> text = Controllo_Dati(settings)) {
        Out() << st.Text(*text) << "\n";
        return kExitFailed;
    }
    if (std::optional<ReceiveCheckFailure> f = Controllo_dati(table)) {
        Out() << Receive_Check_Message(st, *f) << "\n";
        return kExitFailed;
    }
    // Warnings never fail the check: the settings' first, then what Update Device will refuse
    // or shorten, then the table's in row order.
    size_t warnings = 0;
    // Captures the counter by reference, so the three calls add up: lists of 2, 0 and 1 warnings
    // print three lines and leave 3.
    auto print = [&warnings](const std::vector<ConfigWarning>& list) {
        for (const ConfigWarning& w : list)
            Out() << "warning: " << w.text << "\n";
        warnings += list.size();
    };
    print(ParGen_Warnings(settings));
    // Takes the paths and not the loaded settings: those already have defaults in place of missing
    // elements, so what the file lacks could no longer be seen in them.
    print(Image_Warnings(Join_Path(dir, kParGenFile), Join_Path(dir, kRCobDefFile)));
    print(Receive_Warnings(table));
    // Then one line: what passed, with its counts.
    const int rows = table.Used_Rows();
    // A missing ParGen.xml gets this far because reading it yields defaults and no error, so the
    // line says so. Only a count of exactly 1 takes the singular: 1 row and 0 warnings give "1
    // receive row" and "0 warnings".
    Out() << dir << ": passes the checks: "
          << (File_Missing(Join_Path(dir, kParGenFile))
                  ? "communication settings at their defaults (no ParGen.xml)"
                  : "communication settings")
          << ", " << rows << (rows == 1 ? " receive row" : " receive rows") << " ("
          << Receive_Buffer_Total(table) << " of " << kReceiveBufferBytes
          << " bytes of the receive buffer), " << warnings
          << (warnings == 1 ? " warning" : " warnings") << "\n";
    return kExitOk;
}

} // namespace

// A const at namespace scope is private to its source file by default; the extern declaration at
// the top is what lets other files link to this one.
const Command kCheckCommand = {
    "check",
    "check a configuration's communication settings and receive table",
    "usage: cf40718 check DIR\n"
    "       cf40718 check DIR --log LOG [--format text|json] [--fix]\n\n"
    "Loads ParGen.xml and RCobDef.xml of the configuration folder DIR as the editors show them\n"
    "and runs the checks of the communication settings, then those of the receive table.\n"
    "The first failure is printed as the editor's message and the exit status is 1; when\n"
    "everything passes the exit status is 0, and what will probably not work as meant on the\n"
    "boat (framing that does not match the PGN, windows beyond its length, the same PGN and\n"
    "source twice, Ethernet addresses that do not fit the subnet), what Update Device will\n"
    "refuse (a value that is missing or not a number where the image build needs one: the\n"
    "FECA time or a gateway octet while its switch is off, an element missing from ParGen.xml,\n"
    "a row below an empty PGN) and a TimeOut_Data above 255, of which the serial update's\n"
    "bank.bin keeps only the low 8 bits, is printed one line each, beginning with\n"
    "\"warning: \", and a last line says what passed: \"DIR: passes the checks:\n"
    "communication settings, 12 receive rows (344 of 2000 bytes of the receive buffer),\n"
    "0 warnings\". A pair of images in DIR/bin whose writing was cut short is finished first\n"
    "and said on a line of its own; where it cannot be finished (the folder is not writable,\n"
    "or busy) a warning says so and names the command that finishes it. A file that cannot be\n"
    "read is reported on standard error with exit status 1. DIR is a configuration folder, or\n"
    "the name of a configuration of the configurator's workspace.\n\n"
    "With --log LOG the receive table is audited against a bus log instead (\"-\" reads\n"
    "standard input), one line per finding of a row: \"moved\" (the device the row was learned\n"
    "from, by its NAME in DIR's Devices.xml, now sends from another address), \"other device\"\n"
    "(another NAME holds the row's address and its own device is not on the bus), \"not seen\"\n"
    "(the PGN never came from that address), \"framing\" (the bus carries the PGN in another\n"
    "framing than the row's), \"length\" (the messages are shorter than the row's window) and\n"
    "\"gap\" (a row with Cancel Data whose messages came further apart than TimeOut_Data; not\n"
    "judged for a log without times). --format json prints one object {\"configuration\",\n"
    "\"log\", \"rows\": [{\"row\", \"pgn\", \"source\", \"findings\": [{\"kind\", \"text\", "
    "...}]}]}.\n"
    "--fix changes the source address of every moved row to the one its device holds now, and\n"
    "nothing else, under the configuration's lock, and prints each change (JSON: \"fixed\").\n"
    "The exit status is then 0 when no row has a finding (after --fix: none is left), 1 when\n"
    "some have, 2 for a usage error or a file that cannot be read or written.\n",
    kCheckOptions,
    Run_Check,
};

} // namespace cf::cli
