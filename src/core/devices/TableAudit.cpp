/*
 * Compares each used table row that has a valid key with the devices and traffic seen on the bus,
 * and collects the differences as findings with ready-made texts. The device check stands apart
 * from the traffic checks, so one row can carry findings of both sorts. Framing, length and gaps
 * are looked at only once the row's PGN and source are found in the summary. Apply_Moves then
 * takes the Moved findings and writes the new addresses into the table and the device list.
 */
#include "core/devices/TableAudit.h"

#include "core/catalog/FieldDecode.h"
#include "core/catalog/PgnCatalog.h"
#include "core/lang/TextTable.h"
#include "core/workspace/NumberRule.h"

#include <algorithm>

namespace cf {

namespace {

bool yes(const std::string& cell) {
    return cell == "Y";
}

PgnFraming rowFraming(const ReceiveEntry& e) {
    // Tested first, so a row with both cells set to "Y" counts as ISO transport.
    if (yes(e.MultiFrame)) return PgnFraming::IsoTransport;
    if (yes(e.FastPacket)) return PgnFraming::FastPacket;
    return PgnFraming::Single;
}

std::string deviceLabel(const BusDevice* d, const std::vector<std::string>* texts) {
    const std::string label = d ? d->Label() : std::string();
    return label.empty() ? Text_Of(texts, kTxAuditUnknownDevice) : label;
}

} // namespace

const char* Finding_Word(FindingKind k) {
    switch (k) {
    case FindingKind::Moved:
        return "moved";
    case FindingKind::OtherDevice:
        return "other device";
    case FindingKind::NotSeen:
        return "not seen";
    case FindingKind::Framing:
        return "framing";
    case FindingKind::Length:
        return "length";
    case FindingKind::Gap:
        return "gap";
    }
    return "";
}

// Null means that the row has no findings or was not audited. The pointer is into `rows` and lives
// no longer than the result.
const RowAudit* TableAuditResult::Row(int row) const {
    for (const RowAudit& r : rows)
        if (r.row == row) return &r;
    return nullptr;
}

TableAuditResult Audit_Table(const ReceiveTable& table, const RowDevices& devices,
                             const BusDeviceScan& scan, const BusLogSummary& summary,
                             const std::string& timeoutData,
                             const std::vector<std::string>* texts) {
    TableAuditResult out;
    // A time-out that is not a number becomes -1 and, like 0, switches the gap check off further
    // down.
    const int32_t timeout = Int_Or_Default(timeoutData, -1);
    const int used = table.Used_Rows();
    for (int r = 1; r <= used; ++r) {
        const ReceiveEntry e = table.Row(r);
        const auto key = Row_Key(e);
        // Without a key there is nothing to look up on the bus, so the row is left out of the
        // result altogether.
        if (!key) continue;
        const uint32_t pgn = key->first;
        const int source = key->second;
        RowAudit ra;
        ra.row = r;
        ra.pgn = pgn;
        ra.source = source;
        const std::string rowText = std::to_string(r);
        auto add = [&](AuditFinding f) { ra.findings.push_back(std::move(f)); };

        if (const RowDevice* mine = devices.Find(pgn, source)) {
            // Where the row's own device is now decides first. Learned at 35 and now at 36, it is
            // Moved, even if another device has taken 35. Only when it has no address at all can a
            // different NAME at 35 give OtherDevice. If 35 has no known holder either, this step
            // reports nothing.
            const int now = scan.Address_Of(mine->name);
            const std::optional<uint64_t> holder = scan.Holder_Of(source);
            if (now >= 0 && now != source) {
                AuditFinding f;
                f.kind = FindingKind::Moved;
                f.to = now;
                f.name = mine->name;
                f.text = Fill_Text(Text_Of(texts, kTxAuditMoved),
                                   {rowText, mine->Label(), Short_Device_Name(mine->name),
                                    std::to_string(now), std::to_string(source)});
                add(std::move(f));
            } else if (now < 0 && holder && *holder != mine->name) {
                AuditFinding f;
                f.kind = FindingKind::OtherDevice;
                f.name = mine->name;
                f.text = Fill_Text(
                    Text_Of(texts, kTxAuditOtherDevice),
                    {rowText, std::to_string(source), deviceLabel(scan.Device_At(source), texts),
                     Device_Name_Hex(*holder), mine->Label(), Device_Name_Hex(mine->name)});
                add(std::move(f));
            }
        }

        const auto seen = std::find_if(summary.pgns.begin(), summary.pgns.end(),
                                       // Copies: clang 14 cannot capture structured bindings.
                                       [pgn = pgn, source = source](const BusPgnSeen& s) {
                                           return s.pgn == pgn && s.source == source;
                                       });
        // The remaining checks need the summary's entry, so a row that was not seen gets no
        // framing, length or gap finding.
        if (seen == summary.pgns.end()) {
            AuditFinding f;
            f.kind = FindingKind::NotSeen;
            f.text = Fill_Text(Text_Of(texts, kTxAuditNotSeen),
                               {rowText, std::to_string(pgn), std::to_string(source)});
            add(std::move(f));
        } else {
            const PgnFraming mine = rowFraming(e);
            // A framing taken from the catalog was not observed on the bus and proves nothing
            // against the row; Mixed names no single framing to compare with.
            if (!seen->framingFromCatalog && seen->framing != PgnFraming::Mixed &&
                seen->framing != mine) {
                AuditFinding f;
                f.kind = FindingKind::Framing;
                f.busFraming = Framing_Text(seen->framing);
                f.text = Fill_Text(Text_Of(texts, kTxAuditFraming),
                                   {rowText, std::to_string(pgn),
                                    Framing_Text(seen->framing, texts), Framing_Text(mine, texts)});
                add(std::move(f));
            }
            if (mine != PgnFraming::Single) {
                const int32_t start = Int_Or_Default(e.StartByte, -1);
                const int32_t count = Int_Or_Default(e.NByte, -1);
                // The last message byte the row's window needs, with StartByte counted from 1:
                // start 9 and count 8 end at byte 16, so a longest message of 15 bytes is too
                // short. The sum is made in 64 bits because two large cell values could overflow
                // 32.
                const int64_t end = int64_t{start} + count - 1;
                if (start >= 1 && count >= 1 && seen->maxLength < end) {
                    AuditFinding f;
                    f.kind = FindingKind::Length;
                    f.busBytes = seen->maxLength;
                    f.text =
                        Fill_Text(Text_Of(texts, kTxAuditLength),
                                  {rowText, std::to_string(seen->maxLength), std::to_string(end)});
                    add(std::move(f));
                }
            }
            if (yes(e.Delete)) {
                const PgnTraffic* t = scan.Traffic(pgn, source);
                if (!scan.Timed() || !t || !t->timed) {
                    // The flag is raised only when the scan as a whole has no times, and once
                    // raised it stays. A timed scan without timed traffic for this pair leaves the
                    // row unjudged and the flag alone.
                    out.gapsNotJudged = out.gapsNotJudged || !scan.Timed();
                } else if (timeout > 0 && t->longestGapUs > int64_t{timeout} * 1000000) {
                    // Reached only when the gap is strictly longer than the time-out. Gaps are in
                    // microseconds: with a time-out of 5 s, a gap of 5000000 passes and 5000001 is
                    // reported.
                    AuditFinding f;
                    f.kind = FindingKind::Gap;
                    f.intervalS = static_cast<double>(t->longestGapUs) / 1e6;
                    f.timeoutS = timeout;
                    f.text = Fill_Text(
                        Text_Of(texts, kTxAuditGap),
                        {rowText, Format_Field_Number(f.intervalS, 0.1), std::to_string(timeout)});
                    add(std::move(f));
                }
            }
        }
        if (!ra.findings.empty()) out.rows.push_back(std::move(ra));
    }
    return out;
}

// Rows are addressed by their number and devices by the audited key, so the audit must have been
// made from this table and device list as they stand.
std::vector<SourceChange> Apply_Moves(ReceiveTable& table, RowDevices& devices,
                                      const TableAuditResult& audit) {
    std::vector<SourceChange> changes;
    // The changed entries wait here until the old keys are gone. If A goes from 35 to 36 while B
    // goes from 36 to 35 on the same PGN, storing A at once would overwrite B's entry before B's
    // row was reached.
    std::vector<RowDevice> moved;
    for (const RowAudit& ra : audit.rows)
        for (const AuditFinding& f : ra.findings) {
            if (f.kind != FindingKind::Moved) continue;
            // The row is read whole, changed in one cell and put back, so its other cells keep
            // their values.
            ReceiveEntry e = table.Row(ra.row);
            e.ID_DEV = std::to_string(f.to);
            table.Set_Row(ra.row, e);
            changes.push_back({ra.row, ra.source, f.to});
            if (const RowDevice* d = devices.Find(ra.pgn, ra.source)) {
                RowDevice n = *d;
                n.source = f.to;
                moved.push_back(n);
            }
        }
    // The old keys go first: two devices that swapped addresses swap their entries.
    for (const RowAudit& ra : audit.rows)
        for (const AuditFinding& f : ra.findings)
            if (f.kind == FindingKind::Moved) devices.Remove(ra.pgn, ra.source);
    // Two rows with the same key put the same entry here twice, and Set merges them again.
    for (const RowDevice& d : moved)
        devices.Set(d);
    return changes;
}

} // namespace cf
