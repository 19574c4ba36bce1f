// cf40718 learn LOGFILE [--into DIR]: what a bus log holds, and the receive table rows it calls
// for.

#include "cli/Command.h"
#include "cli/LearnOutput.h"
#include "core/buslog/BusLearn.h"
#include "core/editors/ReceiveChecks.h"
#include "core/editors/ReceiveTable.h"
#include "core/lang/TextTable.h"
#include "core/workspace/AppState.h"
#include "core/workspace/ConfigFileNames.h"
#include "core/workspace/FileIo.h"

#include <cstdio>
#include <iostream>

namespace cf::cli {

extern const Command kLearnCommand;

namespace {

constexpr Option kLearnOptions[] = {{"--into", "a folder"}};

int Run_Learn(const Args& args) {
    if (args.operands.size() > 1)
        return Usage_Error(kLearnCommand, "unexpected argument '" + args.operands[1] + "'");
    const std::string log = args.operands.empty() ? std::string() : args.operands[0];
    if (log.empty()) return Usage_Error(kLearnCommand, "expects a bus log file");
    const std::string* into = args.Value("--into");
    if (into && !Folder_Exists(*into)) return Fail(kLearnCommand, *into + ": not a folder");
    // The table is checked before the log is read, so that a log is not read for a table that
    // takes nothing; the rows are added to the table as it is once the log has been read, under
    // the configuration's lock (see Learn_Into_Folder). Standard input or a FIFO may stay open
    // for long: no other writer waits for it.
    if (into) {
        ReceiveTable table;
        if (int status = Load_Target(kLearnCommand, Join_Path(*into, kRCobDefFile), table))
            return status;
    }
    if (Folder_Exists(log)) return Fail(kLearnCommand, log + ": a folder, not a bus log");

    BusLogRead read = Read_Bus_Log(log == "-" ? "/dev/stdin" : log);
    if (read.error) {
        std::cerr << read.error->describe() << "\n";
        return kExitFailed;
    }
    Print_Summary(log, read.summary);
    if (read.summary.pgns.empty()) {
        std::cout << "No frame of a 29-bit identifier in the log: nothing to learn.\n";
        return kExitFailed;
    }
    if (into) return Learn_Into_Folder(kLearnCommand, *into, read.summary);
    Print_Table(Learn_Proposals(read.summary, nullptr), false);
    return kExitOk;
}

} // namespace

const Command kLearnCommand = {
    "learn",
    "propose receive table rows from a CAN bus log",
    "usage: cf40718 learn LOGFILE [--into DIR]\n\n"
    "Reads a bus log - candump -l / -L lines \"(seconds) IFACE ID#DATA\", candump's screen form\n"
    "\"IFACE ID [n] XX XX ...\" (also after a \"(seconds)\" time), or a gateway's RAW lines\n"
    "\"hh:mm:ss.mmm R ID XX XX ...\" (\"-\" reads standard input) - and prints, for every PGN\n"
    "and source address, highest rate first: the frames, the rate, the framing and length seen\n"
    "on the bus (single frame, fast packet, ISO transport), the catalog's, and the receive\n"
    "table row it calls for (Transport Protocol, Fast Packet, Start Byte, Num Bytes, Mnemonic).\n"
    "A line \"!\" under a row says where the bus and the catalog disagree. Lines without a\n"
    "frame of a 29-bit identifier are counted and skipped, with their line numbers.\n\n"
    "With --into DIR, every proposed row whose PGN and source address are not in DIR's\n"
    "RCobDef.xml yet is added after its rows in use, highest rate first, as long as the table\n"
    "passes the receive editor's check (250 rows, 2000 bytes of receive buffer); a row that\n"
    "does not fit is left out and the next ones are tried. The rows added and those left out,\n"
    "with the reason, are printed, and the file is rewritten only when a row was added.\n"
    "The log is read first (standard input may stay open for long without keeping other\n"
    "programs from the configuration); the rows are then added to the table as it is at that\n"
    "moment, under the configuration's lock (busy for three seconds: exit status 1).\n"
    "The exit status is 1 when the log or the table cannot be read or written, when the table\n"
    "fails the check before anything is added, or when the log holds no frame to learn from.\n",
    kLearnOptions,
    Run_Learn,
};

} // namespace cf::cli
