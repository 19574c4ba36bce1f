/*
 * Compares receive rows with recorded bus traffic and checks which findings come out, how they
 * read, and how moves are applied to the table. Traffic runs log lines through a device scan and a
 * learner; Audit_Table takes both results together with the table, the remembered devices and the
 * data time-out. The parameterized cases look at the kinds of finding for a single row, and the
 * later tests at texts, numbers and changed rows. Apply_Moves comes after the audit, because it
 * works from the audit's result.
 */
#include "core/devices/TableAudit.h"
#include "support/N2kLines.h"

#include <gtest/gtest.h>
#include <sstream>

namespace cf {
namespace {

using test::Claim_Line;
using test::Fast_Packet_Lines;
using test::Frame_Line;

constexpr uint64_t kGps = 0xA0A0A0A000200001ULL;
constexpr uint64_t kOther = 0xA0A0A0A000400002ULL;
const std::vector<uint8_t> kEight{1, 2, 3, 4, 5, 6, 7, 8};
// A window's last byte is start + count - 1. From byte 20, a count of 24 ends at 43 and just fits
// this message; a count of 25 would need byte 44 and gives a Length finding.
const std::vector<uint8_t> k43(43, 7);

// Gives every line to both readers, so the scan and the learner always describe the same traffic.
// The learner also gets the line number, counted from 1.
struct Traffic {
    BusDeviceScan scan;
    BusLogLearner learner;
    explicit Traffic(const std::string& lines) {
        std::istringstream in(lines);
        uint64_t n = 0;
        for (std::string line; std::getline(in, line);) {
            learner.Add_Line(line, ++n);
            scan.Add_Line(line);
        }
    }
};

// Fills the fields in the order ReceiveEntry declares them, so a change of that order must be
// followed here. The last three are the same for every row, as no case depends on them.
ReceiveEntry row(const char* pgn, const char* source, const char* tp, const char* fp,
                 const char* start, const char* count, const char* cancel) {
    return {pgn, source, tp, fp, start, count, cancel, "N", "1000", ""};
}

struct AuditCase {
    // Becomes part of the test's name, so it must be unique and hold no blanks or punctuation.
    const char* label;
    std::string log;
    ReceiveEntry entry;
    uint64_t device; // 0: no device remembered
    const char* timeout;
    std::vector<FindingKind> kinds;
};

class TableAudit : public ::testing::TestWithParam<AuditCase> {};

TEST_P(TableAudit, FindsWhatAppliesToTheRow) {
    const AuditCase& c = GetParam();
    Traffic t(c.log);
    ReceiveTable table;
    table.Set_Row(1, c.entry);
    // Row_Key is dereferenced unchecked: a case with a device needs an entry whose PGN and address
    // can be read as numbers.
    RowDevices devices;
    if (c.device)
        devices.Set(
            {Row_Key(c.entry)->first, Row_Key(c.entry)->second, c.device, "Maker", "Model"});
    const TableAuditResult r = Audit_Table(table, devices, t.scan, t.learner.Summary(), c.timeout);
    std::vector<FindingKind> kinds;
    // Row gives null when the audit has nothing on the row; kinds then stays empty, which is what
    // the cases with {} expect. The comparison covers the order of the findings too.
    if (const RowAudit* ra = r.Row(1))
        for (const AuditFinding& f : ra->findings)
            kinds.push_back(f.kind);
    EXPECT_EQ(kinds, c.kinds);
}

const std::string kGpsAt35 = Claim_Line(0, 35, kGps) + Frame_Line(0.5, 129025, 35, kEight);
// Messages at 0, 1 and 4 s, so the longest interval is 3 s. A time-out of 2 is exceeded; one of 3
// is merely reached and gives no finding.
const std::string kGapped = Frame_Line(0, 128267, 35, kEight) + Frame_Line(1, 128267, 35, kEight) +
                            Frame_Line(4, 128267, 35, kEight);

// A moved device gives two findings, as its message no longer comes from the row's address 35.
// NotSeen goes by PGN and address together: 129026 from 35 does not serve a row for 129025. Gaps
// count only for a row whose cancel field is Y.
INSTANTIATE_TEST_SUITE_P(
    Findings, TableAudit,
    ::testing::Values(
        AuditCase{"DeviceStays",
                  kGpsAt35,
                  row("129025", "35", "N", "N", "1", "8", "N"),
                  kGps,
                  "1000",
                  {}},
        AuditCase{"Moved",
                  Claim_Line(0, 36, kGps) + Frame_Line(0.5, 129025, 36, kEight),
                  row("129025", "35", "N", "N", "1", "8", "N"),
                  kGps,
                  "1000",
                  {FindingKind::Moved, FindingKind::NotSeen}},
        AuditCase{"OtherDevice",
                  Claim_Line(0, 35, kOther) + Frame_Line(0.5, 129025, 35, kEight),
                  row("129025", "35", "N", "N", "1", "8", "N"),
                  kGps,
                  "1000",
                  {FindingKind::OtherDevice}},
        // The row's device is on the bus at its address: another NAME elsewhere is no matter.
        AuditCase{"NoDeviceRememberedNoDeviceFinding",
                  Claim_Line(0, 35, kOther) + Frame_Line(0.5, 129025, 35, kEight),
                  row("129025", "35", "N", "N", "1", "8", "N"),
                  0,
                  "1000",
                  {}},
        AuditCase{"NotSeen",
                  Frame_Line(0, 129026, 35, kEight),
                  row("129025", "35", "N", "N", "1", "8", "N"),
                  0,
                  "1000",
                  {FindingKind::NotSeen}},
        AuditCase{"FastPacketOnTheBusSingleInTheRow",
                  Fast_Packet_Lines(0, 129029, 3, k43),
                  row("129029", "3", "N", "N", "1", "8", "N"),
                  0,
                  "1000",
                  {FindingKind::Framing}},
        AuditCase{"SingleOnTheBusFastPacketInTheRow",
                  Frame_Line(0, 127250, 3, kEight),
                  row("127250", "3", "N", "Y", "1", "8", "N"),
                  0,
                  "1000",
                  {FindingKind::Framing}},
        AuditCase{"WindowPastTheMessages",
                  Fast_Packet_Lines(0, 129029, 3, k43),
                  row("129029", "3", "N", "Y", "20", "25", "N"),
                  0,
                  "1000",
                  {FindingKind::Length}},
        AuditCase{"WindowEndsAtTheLastByte",
                  Fast_Packet_Lines(0, 129029, 3, k43),
                  row("129029", "3", "N", "Y", "20", "24", "N"),
                  0,
                  "1000",
                  {}},
        AuditCase{"GapLongerThanTheTimeOut",
                  kGapped,
                  row("128267", "35", "N", "N", "1", "8", "Y"),
                  0,
                  "2",
                  {FindingKind::Gap}},
        AuditCase{"GapEqualToTheTimeOut",
                  kGapped,
                  row("128267", "35", "N", "N", "1", "8", "Y"),
                  0,
                  "3",
                  {}},
        AuditCase{"GapWithoutCancelData",
                  kGapped,
                  row("128267", "35", "N", "N", "1", "8", "N"),
                  0,
                  "2",
                  {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(TableAuditTexts, SayTheAddressesTheIntervalAndTheFraming) {
    ReceiveTable table;
    table.Set_Row(1, row("129025", "35", "N", "N", "1", "8", "N"));
    table.Set_Row(2, row("128267", "35", "N", "N", "1", "8", "Y"));
    table.Set_Row(3, row("129029", "35", "N", "N", "1", "8", "N"));
    RowDevices devices;
    devices.Set({129025, 35, 0xC078820010E3B99FULL, "Airmar", "DST200"});
    devices.Set({128267, 35, 0xC078820010E3B99FULL, "Airmar", "DST200"});
    // The device claims 36 while the messages for rows 2 and 3 still come from 35, so those rows
    // have traffic to judge for gap and framing.
    Traffic moved(Claim_Line(0, 36, 0xC078820010E3B99FULL) + kGapped +
                  Fast_Packet_Lines(0, 129029, 35, k43));
    const TableAuditResult r =
        Audit_Table(table, devices, moved.scan, moved.learner.Summary(), "2");
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[0].findings[0].text,
              "row 1: Airmar DST200 (NAME C078\u2026) now at 36, was 35");
    EXPECT_EQ(r.rows[0].findings[0].to, 36);
    // Row 2 has the moved device as well, so the gap is looked for at the end of its findings and
    // not at the start.
    const AuditFinding& gap = r.rows[1].findings.back();
    EXPECT_EQ(gap.kind, FindingKind::Gap);
    EXPECT_DOUBLE_EQ(gap.intervalS, 3);
    EXPECT_DOUBLE_EQ(gap.timeoutS, 2);
    EXPECT_NE(gap.text.find("up to 3 s between two messages, longer than the data time-out of 2 s"),
              std::string::npos)
        << gap.text;
    EXPECT_EQ(r.rows[2].findings[0].busFraming, "fast packet");
    EXPECT_FALSE(r.gapsNotJudged);
}

TEST(TableAuditTexts, ALogWithoutTimesLeavesTheGapsUnjudged) {
    // candump's screen form has no time.
    Traffic t("can0  19F80323   [8]  01 02 03 04 05 06 07 08\n"
              "can0  19F80323   [8]  01 02 03 04 05 06 07 08\n");
    ReceiveTable table;
    // Matches the identifier in the log: 19F80323 holds PGN 1F803, which is 129027, and source 23,
    // which is 35. Cancel is Y, so the gap would be judged if the lines had times; the audit
    // reports that through gapsNotJudged and not as a finding.
    table.Set_Row(1, row("129027", "35", "N", "N", "1", "8", "Y"));
    const TableAuditResult r = Audit_Table(table, {}, t.scan, t.learner.Summary(), "1");
    EXPECT_TRUE(r.rows.empty());
    EXPECT_TRUE(r.gapsNotJudged);
}

// A swap shows whether moves go by row. Replacing addresses across the table, first 10 by 11 and
// then 11 by 10, would leave both rows at 10.
TEST(ApplyMoves, ChangesExactlyTheMovedRowsAndSwapsTheirDevices) {
    // The two devices swapped 10 and 11; row 3 is of a device that stayed.
    Traffic t(Claim_Line(0, 11, kGps) + Claim_Line(0, 10, kOther) + Claim_Line(0, 12, 0x77));
    ReceiveTable table;
    table.Set_Row(1, row("129025", "10", "N", "N", "1", "8", "N"));
    table.Set_Row(2, row("130306", "11", "N", "N", "1", "8", "N"));
    table.Set_Row(3, row("127250", "12", "N", "N", "1", "8", "N"));
    // No device is remembered for this row and nobody claims 13, so there is no move to apply and
    // its address must stay.
    table.Set_Row(4, row("127251", "13", "N", "N", "1", "8", "N"));
    RowDevices devices;
    devices.Set({129025, 10, kGps, "G", "1"});
    devices.Set({130306, 11, kOther, "O", "2"});
    devices.Set({127250, 12, 0x77, "S", "3"});
    const ReceiveTable before = table;
    const TableAuditResult audit = Audit_Table(table, devices, t.scan, t.learner.Summary(), "1");
    const std::vector<SourceChange> changes = Apply_Moves(table, devices, audit);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].row, 1);
    EXPECT_EQ(changes[0].to, 11);
    EXPECT_EQ(changes[1].row, 2);
    EXPECT_EQ(changes[1].to, 10);
    // Whole rows are compared, so a change to any other field would show as well.
    for (int r = 1; r <= 4; ++r) {
        ReceiveEntry want = before.Row(r);
        if (r == 1) want.ID_DEV = "11";
        if (r == 2) want.ID_DEV = "10";
        EXPECT_EQ(table.Row(r), want) << "row " << r;
    }
    // The remembered device follows its row to the new key: (129025, 10) becomes (129025, 11), and
    // the old key must be gone.
    ASSERT_TRUE(devices.Find(129025, 11));
    EXPECT_EQ(devices.Find(129025, 11)->name, kGps);
    EXPECT_EQ(devices.Find(130306, 10)->name, kOther);
    EXPECT_FALSE(devices.Find(129025, 10));
    EXPECT_EQ(devices.Find(127250, 12)->name, 0x77u);
}

} // namespace
} // namespace cf
