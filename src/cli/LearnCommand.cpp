// cf40718 learn LOGFILE [--into DIR]: what a bus log holds, and the receive table rows it calls
// for.

#include "cli/Command.h"
#include "core/buslog/BusLearn.h"
#include "core/editors/ReceiveChecks.h"
#include "core/editors/ReceiveTable.h"
#include "core/lang/TextTable.h"
#include "core/workspace/AppState.h"
#include "core/workspace/ConfigLock.h"
#include "core/workspace/FileIo.h"

#include <cstdio>
#include <iostream>

namespace cf::cli {

extern const Command kLearnCommand;

namespace {

std::string Pad(std::string s, size_t width, bool right = false) {
    if (s.size() >= width) return s;
    return right ? std::string(width - s.size(), ' ') + s : s + std::string(width - s.size(), ' ');
}

std::string Line_List(const SkippedLines& s) {
    std::string out = s.firstLines.size() == 1 ? "line " : "lines ";
    for (size_t i = 0; i < s.firstLines.size(); ++i)
        out += (i ? ", " : "") + std::to_string(s.firstLines[i]);
    if (s.count > s.firstLines.size())
        out += " and " + std::to_string(s.count - s.firstLines.size()) + " more";
    return out;
}

void Print_Summary(const std::string& path, const BusLogSummary& sum) {
    std::cout << path << ": " << sum.lines << (sum.lines == 1 ? " line, " : " lines, ")
              << sum.frames << " frame" << (sum.frames == 1 ? "" : "s")
              << " of 29-bit identifiers, " << sum.pgns.size() << " PGN and source pair"
              << (sum.pgns.size() == 1 ? "" : "s") << "\n";
    if (uint64_t skipped = sum.Skipped_Count()) {
        std::cout << skipped << (skipped == 1 ? " line" : " lines") << " skipped:\n";
        for (int k = 0; k < kLogSkipKinds; ++k)
            if (const SkippedLines& s = sum.skipped[k]; s.count)
                std::cout << "  " << Log_Skip_Text(static_cast<LogSkip>(k)) << ": " << s.count
                          << " (" << Line_List(s) << ")\n";
    }
}

std::string Row_Text(const ReceiveEntry& r) {
    return Pad(r.MultiFrame, 3) + Pad(r.FastPacket, 3) + Pad(r.StartByte, 6, true) +
           Pad(r.NByte, 6, true);
}

void Print_Table(const std::vector<LearnProposal>& props, bool withTable) {
    std::cout << "\n"
              << Pad("PGN", 8) << Pad("Src", 5) << Pad("Frames", 9, true) << "  " << Pad("Rate", 10)
              << Pad("Bus", 30) << Pad("Catalog", 34) << "TP FP Start   Num  "
              << "Mnemonic\n";
    for (const LearnProposal& p : props) {
        const BusPgnSeen& s = p.seen;
        std::cout << Pad(std::to_string(s.pgn), 8) << Pad(std::to_string(s.source), 5)
                  << Pad(std::to_string(s.frames), 9, true) << "  " << Pad(Rate_Text(s.Rate()), 10)
                  << Pad(Bus_Shape_Text(s), 30) << Pad(Catalog_Shape_Text(p.catalog), 34)
                  << Row_Text(p.row) << "  " << p.row.Mnemonic << "\n";
        if (p.marks) std::cout << "        ! " << p.note << "\n";
        if (withTable && p.inTableRow)
            std::cout << "        already in row " << p.inTableRow << "\n";
    }
}

std::string Pair_Text(const LearnProposal& p) {
    return "PGN " + std::to_string(p.seen.pgn) + " source " + std::to_string(p.seen.source);
}

// Reads the table rows are to be added to; kExitOk, or the exit status when it cannot take any.
int Load_Target(const std::string& path, ReceiveTable& table) {
    // A table that cannot be read whole is not written over: its rows would be lost.
    bool loaded = true;
    for (const FileError& err : table.Load(path)) {
        std::cerr << err.describe() << "\n";
        loaded = false;
    }
    if (!loaded) {
        std::cerr << "cf40718 learn: " << path << " left as it is\n";
        return kExitFailed;
    }
    if (std::optional<ReceiveCheckFailure> f = Controllo_dati(table)) {
        AppState st;
        Build_Default_Texts(st.Texts);
        std::cerr << "cf40718 learn: " << path << ": " << Receive_Check_Message(st, *f)
                  << "\nThe table must pass the editor's check before rows are added.\n";
        return kExitFailed;
    }
    return kExitOk;
}

int Learn_Into(const std::string& path, ReceiveTable& table,
               const std::vector<LearnProposal>& props) {
    // Every proposal, by rate; those already in the table are left out with their row.
    std::vector<std::size_t> chosen;
    for (std::size_t i = 0; i < props.size(); ++i)
        chosen.push_back(i);
    const LearnAddResult res = Add_Learned_Rows(table, props, chosen);

    std::cout << "\n";
    for (const LearnAdded& a : res.added)
        std::cout << "added in row " << a.row << ": " << Pair_Text(props[a.proposal]) << " ("
                  << Bus_Shape_Text(props[a.proposal].seen) << ")"
                  << (props[a.proposal].row.Mnemonic.empty() ? ""
                                                             : " " + props[a.proposal].row.Mnemonic)
                  << "\n";
    for (const LearnLeftOut& l : res.leftOut)
        std::cout << "left out: " << Pair_Text(props[l.proposal]) << ": " << l.why << "\n";
    if (res.added.empty()) {
        std::cout << path << ": nothing added, the file is unchanged\n";
        return kExitOk;
    }
    if (FileStatus err = table.Save(path)) {
        std::cerr << err->describe() << "\n";
        return kExitFailed;
    }
    std::cout << path << ": " << res.added.size() << (res.added.size() == 1 ? " row" : " rows")
              << " added, " << table.Used_Rows() << " in all, " << Receive_Buffer_Total(table)
              << " of " << kReceiveBufferBytes << " bytes of the receive buffer\n";
    return kExitOk;
}

int Run_Learn(const std::vector<std::string>& args) {
    std::string log, into;
    bool haveInto = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--into") {
            if (i + 1 >= args.size()) return Usage_Error(kLearnCommand, "--into needs a folder");
            into = args[++i];
            haveInto = true;
        } else if (log.empty() && (args[i].empty() || args[i][0] != '-' || args[i] == "-")) {
            log = args[i];
        } else {
            return Usage_Error(kLearnCommand, "unexpected argument '" + args[i] + "'");
        }
    }
    if (log.empty()) return Usage_Error(kLearnCommand, "expects a bus log file");
    if (haveInto && !Folder_Exists(into)) {
        std::cerr << "cf40718 learn: " << into << ": not a folder\n";
        return kExitFailed;
    }
    const std::string tablePath = haveInto ? Join_Path(into, "RCobDef.xml") : std::string();
    ReceiveTable table;
    // The table is read, added to and written under the configuration's lock, so that no two
    // runs add to the same rows and lose each other's.
    ConfigurationLock lock;
    if (haveInto) {
        if (FileStatus err = lock.Acquire(into)) {
            std::cerr << "cf40718 learn: " << err->describe() << "\n";
            return kExitFailed;
        }
        if (int status = Load_Target(tablePath, table)) return status;
    }
    if (Folder_Exists(log)) {
        std::cerr << "cf40718 learn: " << log << ": a folder, not a bus log\n";
        return kExitFailed;
    }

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
    std::vector<LearnProposal> props = Learn_Proposals(read.summary, haveInto ? &table : nullptr);
    Print_Table(props, haveInto);
    return haveInto ? Learn_Into(tablePath, table, props) : kExitOk;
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
    "The exit status is 1 when the log or the table cannot be read or written, when the table\n"
    "fails the check before anything is added, or when the log holds no frame to learn from.\n",
    Run_Learn,
};

} // namespace cf::cli
