// cf40718 learn LOGFILE [--into DIR [--all]]: what a bus log holds, and the receive table rows it
// calls for.

#include "cli/Command.h"
#include "cli/ConfigFolder.h"
#include "cli/LearnOutput.h"
#include "cli/Print.h"
#include "core/buslog/BusDevices.h"
#include "core/buslog/LearnProposals.h"
#include "core/editors/ReceiveChecks.h"
#include "core/editors/ReceiveTable.h"
#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/lang/TextTable.h"
#include "core/workspace/AppState.h"
#include "core/workspace/ConfigFileNames.h"

#include <cstdio>

namespace cf::cli {

// Run_Learn needs the name for its messages before the table that points to Run_Learn can be
// defined.
extern const Command kLearnCommand;

namespace {

// --into carries a folder or a name. --all carries no value, so Run_Learn tests whether its
// pointer is null and never reads through it.
constexpr Option kLearnOptions[] = {Folder_Option("--into"), Flag("--all")};

// Goes from the cheapest check to the slowest step: arguments, then the target table, then the
// log, which may be standard input and take long. The summary is printed in either mode; after it
// the rows are added to a table with --into, or just proposed without it.
int Run_Learn(const Args& args) {
    if (args.operands.size() > 1)
        return Usage_Error(kLearnCommand, "unexpected argument '" + args.operands[1] + "'");
    // A missing operand and an empty one both become an empty string, so the next line refuses the
    // two with one message.
    const std::string log = args.operands.empty() ? std::string() : args.operands[0];
    if (log.empty()) return Usage_Error(kLearnCommand, "expects a bus log file");
    // --all is used in the call that adds rows, so without --into it would have no effect; it is
    // refused rather than ignored.
    if (args.Value("--all") && !args.Value("--into"))
        return Usage_Error(kLearnCommand, "--all goes with --into");
    // Null without --into. This pointer selects the mode for the rest of the function.
    const std::string* into = args.Value("--into");
    ConfigFolder conf;
    // The assignment runs when --into was given; otherwise conf stays empty and is not used. An
    // empty dir is the sign of failure, and conf.problem then holds the text to print.
    if (into && (conf = Find_Configuration(*into)).dir.empty())
        return Fail(kLearnCommand, conf.problem);
    // The table is checked before the log is read, so that a log is not read for a table that
    // takes nothing; the rows are added to the table as it is once the log has been read, under
    // the configuration's lock (see Learn_Into_Folder). Standard input or a FIFO may stay open
    // for long: no other writer waits for it.
    if (into) {
        // This copy serves the check alone and is dropped at the end of the block.
        // Learn_Into_Folder loads the table again, so nothing read here can overwrite a change
        // made while the log was being read.
        ReceiveTable table;
        // A status other than zero ends the command. Load_Target has already printed the reason,
        // so nothing is added to it here.
        if (int status = Load_Target(kLearnCommand, Join_Path(conf.dir, kRCobDefFile), table))
            return status;
    }
    // Tested before the read so that the message says what is wrong with the path, not how reading
    // it failed.
    if (Folder_Exists(log)) return Fail(kLearnCommand, log + ": a folder, not a bus log");

    // With --into the devices are read too, to remember which one each row comes from.
    BusDeviceScan scan;
    // A "-" is turned into the path of standard input, so the reader takes a path in both cases.
    // The messages below still use log, and the summary of piped input therefore starts with "-:
    // ". Without --into the scan is passed as null.
    BusLogRead read =
        Read_Bus_Log(log == "-" ? "/dev/stdin" : log, nullptr, nullptr, into ? &scan : nullptr);
    // Tested before the summary, so a log that could not be read prints no counts that look
    // complete.
    if (read.error) return Fail(kLearnCommand, read.error->Describe());
    Print_Summary(log, read.summary);
    // The summary is already out at this point, so the user sees how many lines were skipped and
    // why. A log with nothing to learn ends with status 1, with or without --into, and the table
    // is not touched.
    if (read.summary.pgns.empty()) {
        Out() << "No frame of a 29-bit identifier in the log: nothing to learn.\n";
        return kExitFailed;
    }
    // Learn_Into_Folder prints the proposals itself after comparing them with the table, so the
    // plain table below is for the other mode.
    if (into)
        return Learn_Into_Folder(kLearnCommand, conf.dir, read.summary,
                                 args.Value("--all") != nullptr, &scan);
    // There is no receive table to compare with: null is passed for it, and false leaves out the
    // "already in row" lines.
    Print_Table(Learn_Proposals(read.summary, nullptr), false);
    return kExitOk;
}

} // namespace

// The limits (250 rows, 2000 bytes), the three seconds and the list of network-management PGNs are
// written out in this text by hand, so a change to those rules has to be carried over here.
const Command kLearnCommand = {
    "learn",
    "propose receive table rows from a CAN bus log",
    "usage: cf40718 learn LOGFILE [--into DIR [--all]]\n\n"
    "Reads a bus log (\"-\" reads standard input) and prints, for every PGN and source\n"
    "address, highest rate first: the frames, the rate, the framing and length seen on\n"
    "the bus (single frame, fast packet, ISO transport), the catalog's, and the receive\n"
    "table row it calls for (Transport Protocol, Fast Packet, Start Byte, Num Bytes,\n"
    "Mnemonic). A line \"!\" under a row says where the bus and the catalog disagree.\n\n"
    "Every line is recognised on its own, so a log may mix these formats:\n"
    "  candump -l / -L        (1765700000.004500) can0 0DF80503#01060708090A0B0C\n"
    "  candump's screen form  can0  09F80103   [8]  10 32 54 1A 90 78 56 04\n"
    "                         (also after a time, as with -t a)\n"
    "  older candump          <0x09f80103> [8] 10 32 54 1a 90 78 56 04\n"
    "  gateway RAW text       17:33:21.107 R 09F80103 10 32 54 1A 90 78 56 04\n"
    "  Vector ASC             0.015000 1  9F80103x  Rx  d 8 10 32 54 1A 90 78 56 04\n"
    "  PCAN-View 1.0 / 1.1    1)  2.0  Rx  09F80103  8  10 32 54 1A 90 78 56 04\n"
    "  PCAN-View 2.x          1  2.000 DT 1 09F80103 Rx - 8  10 32 54 1A 90 78 56 04\n"
    "  SavvyCAN CSV           1765700000002000,09F80103,true,Rx,0,8,10,32,54,...\n"
    "  canboat plain text     2025-12-14-08:13:20.002,2,129025,3,255,8,10,32,...\n"
    "  Actisense N2K ASCII    A081320.002 03FF2 1F801 1032541A90785604\n"
    "  iKonvert (base64)      !PDGY,129025,2,3,255,100.002,EDJUGpB4VgQ=\n"
    "Lines without a frame of a 29-bit identifier or a whole message (headers, 11-bit\n"
    "identifiers, error frames, ...) are counted and skipped, with their line numbers.\n\n"
    "With --into DIR (a configuration folder, or the name of a configuration of the\n"
    "configurator's workspace), every proposed row whose PGN and source address are not in\n"
    "DIR's RCobDef.xml yet is added after its rows in use, highest rate first, as long as the\n"
    "table passes the receive editor's check (250 rows, 2000 bytes of receive buffer); a row\n"
    "that does not fit is left out and the next ones are tried. Two kinds are listed but not\n"
    "added: the network-management PGNs every device sends (59392, 59904, 60160, 60416, 60928,\n"
    "65240, 126208, 126464, 126993, 126996, 126998; --all adds them too), and rows that\n"
    "cf40718 check would warn about (framing or window against the catalog's). The rows added,\n"
    "left out and not added are printed, and the file is rewritten only when a row was added.\n"
    "The log is read first (standard input may stay open for long without keeping other\n"
    "programs from the configuration); the rows are then added to the table as it is at that\n"
    "moment, under the configuration's lock (busy for three seconds: exit status 1).\n"
    "The exit status is 1 when the log or the table cannot be read or written, when the table\n"
    "fails the check before anything is added, or when the log holds no frame to learn from.\n",
    kLearnOptions,
    Run_Learn,
};

} // namespace cf::cli
