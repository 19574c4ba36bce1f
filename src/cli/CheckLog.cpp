/*
 * Audits the receive table of a configuration folder against a bus log and prints the findings as
 * text or JSON, after mending moved rows when --fix is given. The log is read once, into a scan
 * and a summary. The table, its devices and the time-out then land in one Loaded, filled by Load
 * directly or by Fix while it holds the folder's lock. The closing audit runs on that Loaded, so
 * after a fix it judges the changed table. The exit status is 0 when no row has a finding, 1 when
 * some row has, and 2 for usage and file errors.
 */
#include "cli/CheckLog.h"

#include "cli/Command.h"
#include "cli/DevicesOutput.h"
#include "cli/Print.h"
#include "core/buslog/BusDevices.h"
#include "core/buslog/BusLogLearner.h"
#include "core/devices/RowDevices.h"
#include "core/devices/TableAudit.h"
#include "core/editors/ReceiveTable.h"
#include "core/fs/ConfigLock.h"
#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/json/Json.h"
#include "core/lang/TextTable.h"
#include "core/workspace/ConfigFileNames.h"
#include "core/workspace/ParGenFile.h"

#include <filesystem>

namespace cf::cli {

namespace {

// Usage and file errors end the audit with status 2.
int File_Fail(const Command& cmd, const std::string& line) {
    Error_Line(cmd, line);
    return kExitUsage;
}

// What an audit needs from the configuration folder. The time-out starts at the ParGenSettings
// default and is replaced once Load has gone through the settings file.
struct Loaded {
    ReceiveTable table;
    RowDevices devices;
    std::string timeoutData = ParGenSettings{}.TimeOut_Data;
};

// The table, its devices and the data time-out; the exit status when one cannot be read.
int Load(const Command& cmd, const std::string& dir, Loaded& out) {
    // A failed read does not stop the next one, so a single run names each file that cannot be
    // read. Any failure leaves status at 2, and callers must then not use `out`.
    int status = kExitOk;
    for (const FileError& err : out.table.Load(Join_Path(dir, kRCobDefFile)))
        status = File_Fail(cmd, err.Describe());
    if (FileStatus err = Read_Row_Devices(Devices_File_In(dir), out.devices))
        status = File_Fail(cmd, err->Describe());
    ParGenSettings settings;
    if (FileStatus err = Read_ParGen(Join_Path(dir, kParGenFile), settings))
        status = File_Fail(cmd, err->Describe());
    out.timeoutData = settings.TimeOut_Data;
    return status;
}

// Under the lock: the table as it is now, audited again, its moved rows changed, and both
// files written. Devices.xml first gets the new keys beside the old, so that a table write that
// fails leaves every row its device; the old keys go after the table is written.
int Fix(const Command& cmd, const std::string& dir, const BusDeviceScan& scan,
        const BusLogSummary& sum, Loaded& l, std::vector<SourceChange>& changes) {
    // The lock object lives until Fix returns, so the fresh read, the audit and all the writes
    // fall within its lifetime.
    ConfigurationLock lock;
    if (FileStatus err = lock.Acquire(dir)) return File_Fail(cmd, err->Describe());
    // Starts again from an empty Loaded, so that nothing the caller had in it mixes with what is
    // read now.
    l = Loaded{};
    if (int status = Load(cmd, dir, l)) return status;
    const TableAuditResult before = Audit_Table(l.table, l.devices, scan, sum, l.timeoutData);
    // Must be copied before Apply_Moves changes l.devices. If a row moves from source 35 to 40,
    // this copy still has the entry for 35, and the loop below adds the one for 40.
    RowDevices both = l.devices;
    changes = Apply_Moves(l.table, l.devices, before);
    // With nothing moved no file is written, and `l` still holds the loaded table for the caller's
    // audit.
    if (changes.empty()) return kExitOk;
    for (const RowDevice& d : l.devices.Entries())
        both.Set(d);
    const std::string devicesPath = Devices_File_In(dir);
    if (FileStatus err = Write_Row_Devices(devicesPath, both))
        return File_Fail(cmd, err->Describe());
    if (FileStatus err = l.table.Save(Join_Path(dir, kRCobDefFile)))
        return File_Fail(cmd, err->Describe());
    // The table and the new keys are on disk by now. A failure here only leaves the old keys
    // behind, so it is a warning and the fix still counts as done.
    if (FileStatus err = Write_Row_Devices(devicesPath, l.devices))
        Error_Line(cmd, "warning: " + err->Describe());
    return kExitOk;
}

// The keys "kind" and "text" are in every finding, the others depend on the kind: a Gap has
// "interval_s" and "timeout_s", a Moved has "to" and "name", an OtherDevice has "name" alone.
Json Finding_Json(const AuditFinding& f) {
    Json o;
    o["kind"] = Finding_Word(f.kind);
    if (f.kind == FindingKind::Moved) o["to"] = f.to;
    if (f.kind == FindingKind::Moved || f.kind == FindingKind::OtherDevice)
        o["name"] = Device_Name_Hex(f.name);
    if (f.kind == FindingKind::Gap) {
        o["interval_s"] = Json_Number(f.intervalS);
        o["timeout_s"] = Json_Number(f.timeoutS);
    }
    if (f.kind == FindingKind::Framing) o["bus_framing"] = f.busFraming;
    if (f.kind == FindingKind::Length) o["bus_bytes"] = f.busBytes;
    o["text"] = f.text;
    return o;
}

} // namespace

int Run_Check_Log(const Command& cmd, const std::string& dir, const Args& args) {
    int status = kExitOk;
    const std::optional<bool> asJson = Json_Format(cmd, args, status);
    if (!asJson) return status;
    // The dereference needs --log to be present: Value gives a null pointer for an option that was
    // not given, which is what the --fix test below relies on.
    const std::string log = *args.Value("--log");
    if (Folder_Exists(log)) return File_Fail(cmd, log + ": a folder, not a bus log");
    const bool fix = args.Value("--fix") != nullptr;

    // The log first, outside the lock: it may be long.
    BusDeviceScan scan;
    // One read fills both the scan and the summary, which matters for "-": standard input from a
    // pipe cannot be read a second time.
    const BusLogRead read = Read_Bus_Log(log == "-" ? "/dev/stdin" : log, nullptr, nullptr, &scan);
    if (read.error) return File_Fail(cmd, read.error->Describe());
    const BusLogSummary& sum = read.summary;

    Loaded l;
    std::vector<SourceChange> changes;
    if (fix) {
        // A status other than 0 ends the command before anything is printed on standard output. 0
        // falls through to the audit, also when there was nothing to fix.
        if (int s = Fix(cmd, dir, scan, sum, l, changes)) return s;
    } else if (int s = Load(cmd, dir, l)) {
        return s;
    }
    // Fix audits the table before its moves; this audit sees it after them. A mended row is
    // therefore reported through `changes`, and is among the findings only if something else is
    // wrong with it.
    const TableAuditResult audit = Audit_Table(l.table, l.devices, scan, sum, l.timeoutData);

    if (*asJson) {
        Json rows = Json::array();
        for (const RowAudit& ra : audit.rows) {
            Json findings = Json::array();
            for (const AuditFinding& f : ra.findings)
                findings.push_back(Finding_Json(f));
            rows.push_back(
                {{"row", ra.row}, {"pgn", ra.pgn}, {"source", ra.source}, {"findings", findings}});
        }
        Json o;
        const std::filesystem::path folder = Fs_Path(dir).lexically_normal();
        o["configuration"] = Utf8_Of(folder.filename());
        // A path that ends in a slash has an empty last part: "boats/alpha/" gives "" here, and
        // its parent path "boats/alpha" then gives "alpha".
        if (o["configuration"].get<std::string>().empty())
            o["configuration"] = Utf8_Of(folder.parent_path().filename());
        o["log"] = log;
        o["rows"] = rows;
        // "fixed" is there whenever --fix was given, as an empty array when no row moved, and is
        // left out otherwise.
        if (fix) {
            Json fixed = Json::array();
            for (const SourceChange& c : changes)
                fixed.push_back({{"row", c.row}, {"from", c.from}, {"to", c.to}});
            o["fixed"] = fixed;
        }
        Out() << Json_Text(o);
        // Goes to standard error so that standard output stays a single JSON object. The text form
        // prints the same note among its findings.
        if (audit.gapsNotJudged) Error_Line(cmd, "warning: " + Text_Of(nullptr, kTxAuditNoTimes));
    } else {
        for (const SourceChange& c : changes)
            Out() << "fixed row " << c.row << ": source " << c.from << " changed to " << c.to
                  << "\n";
        for (const RowAudit& ra : audit.rows)
            for (const AuditFinding& f : ra.findings)
                Out() << Finding_Word(f.kind) << ": " << f.text << "\n";
        if (audit.gapsNotJudged) Out() << Text_Of(nullptr, kTxAuditNoTimes) << "\n";
        Out() << dir << ": "
              << (audit.rows.empty()
                      ? std::string("every row fits the log")
                      : std::to_string(audit.rows.size()) +
                            (audit.rows.size() == 1 ? " row has findings" : " rows have findings"))
              << " (" << log << ")\n";
    }
    return audit.rows.empty() ? kExitOk : kExitFailed;
}

} // namespace cf::cli
