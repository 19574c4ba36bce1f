#pragma once
// The receive table audited against what a bus log (or live listening) shows: per row, whether
// its device moved to another address, whether another device holds its address, whether its
// PGN came from its address at all, whether the framing and the length fit the row, and whether
// the messages come often enough for the data time-out of a row that cancels its data.

#include "core/buslog/BusDevices.h"
#include "core/buslog/BusLogLearner.h"
#include "core/devices/RowDevices.h"
#include "core/editors/ReceiveTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cf {

enum class FindingKind : uint8_t { Moved, OtherDevice, NotSeen, Framing, Length, Gap };

// "moved", "other device", "not seen", "framing", "length", "gap".
const char* Finding_Word(FindingKind k);

struct AuditFinding {
    FindingKind kind = FindingKind::NotSeen;
    std::string text;                   // "row 4: Airmar DST200 (NAME C078…) now at 36, was 35"
    int to = -1;                        // Moved: the address the device holds now
    uint64_t name = 0;                  // Moved, OtherDevice: the row's device
    std::string busFraming;             // Framing: as the bus carries it
    int busBytes = 0;                   // Length: the longest message
    double intervalS = 0, timeoutS = 0; // Gap
};

struct RowAudit {
    int row = 0; // 1-based
    uint32_t pgn = 0;
    int source = 0;
    std::vector<AuditFinding> findings;
};

struct TableAuditResult {
    std::vector<RowAudit> rows; // the rows with findings, in table order
    bool gapsNotJudged = false; // the log had no times: no row was judged for gaps
    const RowAudit* Row(int row) const;
};

// Every row of the table in use, against the devices and traffic of `scan` and the learner's
// summary of the same traffic; `timeoutData` is the TimeOut_Data text of the communication
// settings (seconds). Texts from `texts` (English without).
TableAuditResult Audit_Table(const ReceiveTable& table, const RowDevices& devices,
                             const BusDeviceScan& scan, const BusLogSummary& summary,
                             const std::string& timeoutData,
                             const std::vector<std::string>* texts = nullptr);

struct SourceChange {
    int row = 0;
    int from = 0, to = 0;
};

// Gives every row with a Moved finding its device's new address, and its device entry the same
// key; nothing else changes. The changes made, in row order.
std::vector<SourceChange> Apply_Moves(ReceiveTable& table, RowDevices& devices,
                                      const TableAuditResult& audit);

} // namespace cf
