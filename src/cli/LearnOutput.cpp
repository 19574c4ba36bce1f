/*
 * Prints what was learned from bus traffic and adds the proposed rows to a receive table.
 * Load_Target reads and checks the table, proposals are made against it, addAndSave changes it in
 * memory and on disk, and printAdded reports from the LearnWrite that this step returns.
 * Learn_Into does the last two steps for a caller that has the table and the proposals at hand;
 * Learn_Into_Folder does the whole sequence under the configuration's lock and prints once it is
 * released. Results refer to proposals by index, so the same unchanged vector must go to each
 * step.
 */
#include "cli/LearnOutput.h"

#include "cli/Command.h"
#include "cli/Print.h"
#include "core/buslog/AddLearnedRows.h"
#include "core/buslog/LearnSelection.h"
#include "core/buslog/LearnTexts.h"
#include "core/devices/RowDevices.h"
#include "core/editors/ReceiveChecks.h"
#include "core/fs/ConfigLock.h"
#include "core/fs/FilePaths.h"
#include "core/lang/TextTable.h"
#include "core/workspace/AppState.h"
#include "core/workspace/ConfigFileNames.h"

namespace cf::cli {

namespace {

// Text that is already as wide as the column comes back uncut, which shifts the rest of its line
// but loses nothing. Pad("42", 5) gives "42" and three blanks, Pad("42", 5, true) three blanks and
// "42".
std::string Pad(std::string s, size_t width, bool right = false) {
    if (s.size() >= width) return s;
    return right ? std::string(width - s.size(), ' ') + s : s + std::string(width - s.size(), ' ');
}

std::string Line_List(const SkippedLines& s) {
    std::string out = s.firstLines.size() == 1 ? "line " : "lines ";
    for (size_t i = 0; i < s.firstLines.size(); ++i)
        out += (i ? ", " : "") + std::to_string(s.firstLines[i]);
    // The comparison also guards the subtraction, which could not go below zero without wrapping
    // round.
    if (s.count > s.firstLines.size())
        out += " and " + std::to_string(s.count - s.firstLines.size()) + " more";
    return out;
}

// Takes 18 columns when the fields fit (3 + 3 + 6 + 6). Their headings are literal text in
// Print_Table, so a width changed here does not move them.
std::string Row_Text(const ReceiveEntry& r) {
    return Pad(r.MultiFrame, 3) + Pad(r.FastPacket, 3) + Pad(r.StartByte, 6, true) +
           Pad(r.NByte, 6, true);
}

std::string Pair_Text(const LearnProposal& p) {
    return "PGN " + std::to_string(p.seen.pgn) + " source " + std::to_string(p.seen.source);
}

} // namespace

// Line, frame and pair counts each choose singular or plural on their own, since a log can have
// one of one and many of another.
void Print_Summary(const std::string& path, const BusLogSummary& sum) {
    Out() << path << ": " << sum.lines << (sum.lines == 1 ? " line, " : " lines, ") << sum.frames
          << " frame" << (sum.frames == 1 ? "" : "s") << " of 29-bit identifiers, "
          << sum.pgns.size() << " PGN and source pair" << (sum.pgns.size() == 1 ? "" : "s") << "\n";
    // Nothing is printed about skipping when the total is zero.
    if (uint64_t skipped = sum.Skipped_Count()) {
        Out() << skipped << (skipped == 1 ? " line" : " lines") << " skipped:\n";
        // The loop number is both the index into skipped and the LogSkip value, so those values
        // must run from 0 without gaps. Kinds that skipped no line are passed over.
        for (int k = 0; k < kLogSkipKinds; ++k)
            if (const SkippedLines& s = sum.skipped[k]; s.count)
                Out() << "  " << Log_Skip_Text(static_cast<LogSkip>(k)) << ": " << s.count << " ("
                      << Line_List(s) << ")\n";
    }
}

// Prints the proposals in the order given and does not sort. withTable makes sense for proposals
// that were compared with a table.
void Print_Table(const std::vector<LearnProposal>& props, bool withTable) {
    Out() << "\n"
          << Pad("PGN", 8) << Pad("Src", 5) << Pad("Frames", 9, true) << "  " << Pad("Rate", 10)
          << Pad("Bus", 30) << Pad("Catalog", 34) << "TP FP Start   Num  "
          << "Mnemonic\n";
    for (const LearnProposal& p : props) {
        const BusPgnSeen& s = p.seen;
        // These widths repeat those of the heading above (8, 5, 9, 10, 30, 34); change them
        // together or the columns part.
        Out() << Pad(std::to_string(s.pgn), 8) << Pad(std::to_string(s.source), 5)
              << Pad(std::to_string(s.frames), 9, true) << "  " << Pad(Rate_Text(s.Rate()), 10)
              << Pad(Bus_Shape_Text(s), 30) << Pad(Catalog_Shape_Text(p.catalog), 34)
              << Row_Text(p.row) << "  " << p.row.Mnemonic << "\n";
        if (p.marks) Out() << "        ! " << p.note << "\n";
        // Zero in inTableRow stands for a pair the table does not hold.
        if (withTable && p.inTableRow) Out() << "        already in row " << p.inTableRow << "\n";
    }
}

int Load_Target(const Command& cmd, const std::string& path, ReceiveTable& table) {
    // A table that cannot be read whole is not written over: its rows would be lost.
    bool loaded = true;
    // Each error is printed, not just the first, and the closing message about the untouched file
    // follows them.
    for (const FileError& err : table.Load(path)) {
        Error_Line(cmd, err.Describe());
        loaded = false;
    }
    if (!loaded) return Fail(cmd, path + " left as it is");
    // A table that already breaks the editor's rules is refused before anything is added, so a
    // later failure to fit can be put down to the new row.
    if (std::optional<ReceiveCheckFailure> f = Controllo_dati(table)) {
        // A fresh state that serves to hold the default texts, which the message is built from; no
        // workspace is read for it.
        AppState st;
        Build_Default_Texts(st.Texts);
        return Fail(cmd, path + ": " + Receive_Check_Message(st, *f) +
                             "\nThe table must pass the editor's check before rows are added.");
    }
    // Callers test the result with "if (int status = ...)", so success has to stay zero.
    return kExitOk;
}

namespace {

// What adding the proposals did to the table, and the save's outcome.
struct LearnWrite {
    // Which proposals were chosen for adding and which were held back, with the reason for each.
    LearnSelection sel;
    // What became of the chosen ones: added with a row number, or left out with a reason.
    LearnAddResult res;
    // Also empty when no save was tried, so it proves a written file only together with a
    // res.added that is not empty.
    FileStatus saveError;
};

// Every proposal, by rate, but those held back; those already in the table are left out with
// their row. The table is saved when a row was added. Prints nothing.
LearnWrite addAndSave(const std::string& path, ReceiveTable& table,
                      const std::vector<LearnProposal>& props, bool all) {
    // The selection is made first, because the next line adds what it chose; the other two members
    // start empty.
    LearnWrite out{Select_Learned_Rows(props, all), {}, std::nullopt};
    out.res = Add_Learned_Rows(table, props, out.sel.chosen);
    // With no row added the file is not rewritten. After a failed save the table in memory holds
    // rows that the file may lack, which is why the error travels with the result.
    if (!out.res.added.empty()) out.saveError = table.Save(path);
    return out;
}

// Reports the added, the left out and the held rows, and then the save. A failed save returns the
// failure status after those lists, in place of the totals.
int printAdded(const Command& cmd, const std::string& path, const ReceiveTable& table,
               const std::vector<LearnProposal>& props, const LearnWrite& a) {
    const LearnSelection& sel = a.sel;
    const LearnAddResult& res = a.res;
    Out() << "\n";
    for (const LearnAdded& r : res.added)
        Out() << "added in row " << r.row << ": " << Pair_Text(props[r.proposal]) << " ("
              << Bus_Shape_Text(props[r.proposal].seen) << ")"
              << (props[r.proposal].row.Mnemonic.empty() ? ""
                                                         : " " + props[r.proposal].row.Mnemonic)
              << "\n";
    for (const LearnLeftOut& l : res.leftOut)
        Out() << "left out: " << Pair_Text(props[l.proposal]) << ": " << l.why << "\n";
    for (const LearnHeld& h : sel.held)
        Out() << "not added: " << Pair_Text(props[h.proposal]) << ": "
              << (h.reason == LearnHold::NetworkManagement ? "network management (--all adds it)"
                                                           : "cf40718 check would warn: " + h.why)
              << "\n";
    // Adding nothing is a success, for instance when the table holds every pair already. No save
    // was tried in this case.
    if (res.added.empty()) {
        Out() << path << ": nothing added, the file is unchanged\n";
        return kExitOk;
    }
    if (a.saveError) return Fail(cmd, a.saveError->Describe());
    // The totals are taken from the table in memory, which has just been saved, so they count old
    // and new rows together.
    Out() << path << ": " << res.added.size() << (res.added.size() == 1 ? " row" : " rows")
          << " added, " << table.Used_Rows() << " in all, " << Receive_Buffer_Total(table) << " of "
          << kReceiveBufferBytes << " bytes of the receive buffer\n";
    return kExitOk;
}

// Devices.xml with the devices of the rows added; a file that cannot be read or written costs
// only the devices, said as a warning: the rows are in the table.
void rememberRowDevices(const Command& cmd, const std::string& dir, const ReceiveTable& table,
                        const std::vector<int>& rows, const BusDeviceScan& scan) {
    RowDevices devices;
    const std::string path = Devices_File_In(dir);
    FileStatus err = Read_Row_Devices(path, devices);
    if (!err) {
        // Kept for the comparison below: when the scan brings nothing new, the file is not
        // rewritten.
        const RowDevices before = devices;
        devices.Remember(table, rows, scan);
        if (devices == before) return;
        // The same variable takes the write's error, so one warning covers a failed read and a
        // failed write. After a failed read nothing is written over the file.
        err = Write_Row_Devices(path, devices);
    }
    if (err)
        Error_Line(cmd, "warning: the devices of the rows are not remembered: " + err->Describe());
}

} // namespace

// Takes no lock and does not check the table: the caller loads it with Load_Target first and makes
// the proposals against that same table.
int Learn_Into(const Command& cmd, const std::string& path, ReceiveTable& table,
               const std::vector<LearnProposal>& props, bool all) {
    const LearnWrite added = addAndSave(path, table, props, all);
    return printAdded(cmd, path, table, props, added);
}

int Learn_Into_Folder(const Command& cmd, const std::string& dir, const BusLogSummary& sum,
                      bool all, const BusDeviceScan* scan) {
    // The lock only for the read, the adding and the write: the printing comes after, so that a
    // reader of the output who is slow (or a pipe nobody reads yet) never keeps other writers out.
    ConfigurationLock lock;
    // Taken before the table is loaded. Loading first would let another writer save in between,
    // and the save below would then drop that writer's rows.
    if (FileStatus err = lock.Acquire(dir)) return Fail(cmd, err->Describe());
    const std::string path = Join_Path(dir, kRCobDefFile);
    ReceiveTable table;
    if (int status = Load_Target(cmd, path, table)) return status;
    // Made against the table just loaded, so a pair that was added while the log was read is
    // recognised as already there.
    const std::vector<LearnProposal> props = Learn_Proposals(sum, &table);
    const LearnWrite added = addAndSave(path, table, props, all);
    // Devices are stored for rows that reached the file; after a failed save Devices.xml would
    // otherwise describe rows that are not there.
    if (scan && !added.res.added.empty() && !added.saveError) {
        std::vector<int> rows;
        for (const LearnAdded& r : added.res.added)
            rows.push_back(r.row);
        rememberRowDevices(cmd, dir, table, rows, *scan);
    }
    lock.Release();
    Print_Table(props, true);
    return printAdded(cmd, path, table, props, added);
}

} // namespace cf::cli
