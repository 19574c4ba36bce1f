/*
 * Exercises the warnings raised for a receive table, for the converter's network settings and for
 * settings that go into the device image. Tables of cases feed in one row or one settings object
 * and compare the whole ordered list of results, so a surplus, missing or reordered warning fails
 * too. Separate tests cover what depends on several rows: duplicates, the row where reading stops
 * and the limit of 250. The text tests fill a table with the default texts first and then replace
 * single entries, which shows whether a warning is really built from that table.
 */
#include "core/catalog/ConfigWarnings.h"
#include "core/lang/TextTable.h"

#include <gtest/gtest.h>

#include <set>

namespace cf {
namespace {

// Builds a row from its cell texts; tp goes to MultiFrame and fp to FastPacket. The window cells
// may be left empty, which by itself brings no warning, and Delete and OnRequest keep their
// defaults.
ReceiveEntry row(std::string pgn, std::string src, std::string tp, std::string fp,
                 std::string start = "", std::string n = "") {
    ReceiveEntry r;
    r.PGN = std::move(pgn);
    r.ID_DEV = std::move(src);
    r.MultiFrame = std::move(tp);
    r.FastPacket = std::move(fp);
    r.StartByte = std::move(start);
    r.NByte = std::move(n);
    return r;
}

// One row and the kinds it must bring, in the order they are reported: a framing warning comes
// before one about the window.
struct RowCase {
    const char* what;
    ReceiveEntry entry;
    std::vector<WarningKind> expected;
};

class RowWarnings : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowWarnings, OneRow) {
    const RowCase& c = GetParam();
    // The table has this single row, so each warning must name row 1; rows are counted from 1, not
    // from 0.
    auto w = Receive_Warnings({c.entry});
    std::vector<WarningKind> kinds;
    for (const ConfigWarning& x : w) {
        kinds.push_back(x.kind);
        EXPECT_EQ(x.row, 1);
        EXPECT_TRUE(x.text.starts_with("row 1: ")) << x.text;
    }
    // Comparing the lists as a whole also makes an empty expectation mean that the row must stay
    // silent.
    EXPECT_EQ(kinds, c.expected) << c.what;
}

using K = WarningKind;
// A window of n bytes from Start Byte s ends at s + n - 1. For 126996, 134 bytes long, 100 + 35 -
// 1 = 134 still fits, while 100 + 40 - 1 = 139 is too far. 0x1F805 is 129029 in hexadecimal, so
// that case must act like the decimal one. Cells that are no numbers bring no warning here. The
// lambda names the cases by index because test names may not hold the spaces of the descriptions.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowWarnings,
    ::testing::Values(
        RowCase{"fast packet PGN read as single frame",
                row("129029", "0", "N", "N"),
                {K::SingleFrameRowForMultiFrame}},
        RowCase{"never clicked boxes count as clear",
                row("0x1F805", "0", "", ""),
                {K::SingleFrameRowForMultiFrame}},
        RowCase{"ISO PGN read as single frame",
                row("65240", "0", "N", "N"),
                {K::SingleFrameRowForMultiFrame}},
        RowCase{"single frame PGN read as fast packet",
                row("130306", "0", "N", "Y", "1", "8"),
                {K::MultiFrameRowForSingleFrame}},
        RowCase{"single frame PGN read with transport",
                row("130306", "0", "Y", "N", "1", "8"),
                {K::MultiFrameRowForSingleFrame}},
        RowCase{"transport wins when both are ticked",
                row("129029", "0", "Y", "Y", "1", "43"),
                {K::WrongMultiFrameKind}},
        RowCase{"fast packet ticked for an ISO PGN",
                row("65240", "0", "N", "Y", "1", "9"),
                {K::WrongMultiFrameKind}},
        RowCase{"window beyond the fixed length",
                row("126996", "0", "N", "Y", "100", "40"),
                {K::WindowBeyondLength}},
        RowCase{"window up to the last byte", row("126996", "0", "N", "Y", "100", "35"), {}},
        RowCase{"variable length: the minimum is no limit",
                row("129029", "0", "N", "Y", "1", "60"),
                {}},
        RowCase{"wrong framing and a window too long",
                row("130306", "0", "N", "Y", "1", "20"),
                {K::MultiFrameRowForSingleFrame, K::WindowBeyondLength}},
        RowCase{
            "window not used for a single frame row", row("130306", "0", "N", "N", "1", "99"), {}},
        RowCase{"matching row", row("129029", "0", "N", "Y", "1", "43"), {}},
        RowCase{"unknown PGN", row("0x1FFFF", "0", "N", "N"), {}},
        RowCase{"invalid PGN is the check's business", row("abc", "0", "N", "N"), {}},
        RowCase{"invalid window is the check's business",
                row("126996", "0", "N", "Y", "x", "400"),
                {}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Duplicates are found on the numbers, not on the text of the cells. Row 4 has a source that is no
// number and so matches nothing; row 5 repeats row 2. The warning belongs to the later row and
// otherRow points back to the earlier one.
TEST(ReceiveWarnings, DuplicatePgnAndSourceNamesBothRows) {
    std::vector<ReceiveEntry> rows = {
        row("129025", "1", "N", "N"),   row("129025", "2", "N", "N"),
        row("0x1F801", "1", "N", "N"), // the same as row 1, written in hexadecimal
        row("129025", "abc", "N", "N"), row("129025", "2", "N", "N"),
    };
    auto w = Receive_Warnings(rows);
    // An ASSERT, as the lines below index both warnings.
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].kind, WarningKind::DuplicatePgnSource);
    EXPECT_EQ(w[0].row, 3);
    EXPECT_EQ(w[0].otherRow, 1);
    // The PGN is written in decimal although row 3 holds it in hexadecimal.
    EXPECT_EQ(w[0].text, "row 3: PGN 129025 from source address 1 is already in row 1");
    EXPECT_EQ(w[1].row, 5);
    EXPECT_EQ(w[1].otherRow, 2);
}

// The window shows a warning in the language of the text table; without a table it is the
// English line that the command-line tool prints.
TEST(ReceiveWarnings, TextInTheLanguageOfTheTable) {
    // Two equal rows give one warning, on the second of them; the first is not reported as well.
    auto w = Receive_Warnings({row("129025", "1", "N", "N"), row("129025", "1", "N", "N")});
    ASSERT_EQ(w.size(), 1u);
    std::vector<std::string> texts;
    // The table is filled before an entry is replaced, since the text ids are used as indexes into
    // it.
    Build_Default_Texts(texts);
    EXPECT_EQ(Config_Warning_Text(w[0], nullptr), w[0].text);
    EXPECT_EQ(Config_Warning_Text(w[0], &texts), w[0].text);
    // The placeholders take the warning's row (%1 = 2), the PGN, the source and the earlier row
    // (%4 = 1).
    texts[kTxWarnDuplicate] = "riga %1: PGN %2 dalla sorgente %3 come nella riga %4";
    EXPECT_EQ(Config_Warning_Text(w[0], &texts),
              "riga 2: PGN 129025 dalla sorgente 1 come nella riga 1");
}

// A hand-written "y": the editor and its check count it as not set, the images as set. Both
// rules stay; the warning names the row, the column (its title in the language shown) and
// what the image does.
TEST(ReceiveWarnings, LowercaseYIsSetInTheImageOnly) {
    ReceiveEntry r = row("129029", "3", "y", "y");
    r.Delete = "y";
    r.OnRequest = "y";
    // The counter-example: a capital Y and a lowercase n must not bring this warning. It stands
    // first so that the row named has to be 2, and its other source address keeps the two rows
    // from being duplicates.
    ReceiveEntry upper = row("129029", "4", "Y", "N");
    upper.Delete = "n";
    auto w = Receive_Warnings({upper, r});
    std::vector<std::string> lowercase;
    // Both rows read a fast packet PGN with other framing, which can bring warnings of its own, so
    // the test picks out this kind alone.
    for (const ConfigWarning& x : w)
        if (x.kind == WarningKind::LowercaseYes) {
            EXPECT_EQ(x.row, 2);
            lowercase.push_back(x.text);
        }
    // One warning for each cell holding "y", in the order of the columns. The Delete cell appears
    // under its column title, Cancel Data.
    const std::vector<std::string> want = {
        "row 2, column Transport Protocol: \"y\" shows as not set here, but the device image "
        "counts it as set (write Y or N)",
        "row 2, column Fast Packet: \"y\" shows as not set here, but the device image counts it "
        "as set (write Y or N)",
        "row 2, column Cancel Data: \"y\" shows as not set here, but the device image counts it "
        "as set (write Y or N)",
        "row 2, column On Request: \"y\" shows as not set here, but the device image counts it "
        "as set (write Y or N)",
    };
    EXPECT_EQ(lowercase, want);

    std::vector<std::string> texts;
    Build_Default_Texts(texts);
    // The column's title is a table entry of its own, so a translated warning needs both replaced:
    // %2 receives the title and %3 the cell's text.
    texts[kTxWarnLowercaseYes] = "riga %1, colonna %2: \"%3\"";
    texts[kTxColCancelData] = "Cancella dati";
    // The English text was fixed when the warning was made, so it can still be searched for
    // "Cancel" after the table has changed.
    for (const ConfigWarning& x : w)
        if (x.kind == WarningKind::LowercaseYes && x.text.find("Cancel") != std::string::npos)
            EXPECT_EQ(Config_Warning_Text(x, &texts), "riga 2, colonna Cancella dati: \"y\"");
}

TEST(ReceiveWarnings, StopAtTheFirstEmptyPgnLikeTheCheck) {
    // A cell of blanks counts as empty. Row 3 repeats row 1, so reading on would add both a
    // framing and a duplicate warning; exactly one warning shows that reading stopped at row 2.
    std::vector<ReceiveEntry> rows = {row("129029", "0", "N", "N"), row("  ", "", "", ""),
                                      row("129029", "0", "N", "N")};
    auto w = Receive_Warnings(rows);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].row, 1);
    EXPECT_EQ(w[0].text, "row 1: PGN 129029 (GNSS Position Data) is sent as fast packet; read as "
                         "a single frame, data beyond 8 bytes is lost");
    // Rows past 250 are not part of the table.
    std::vector<ReceiveEntry> many(251, row("59904", "0", "N", "N"));
    // Each row gets its own source address, or the equal PGNs would be reported as duplicates.
    for (size_t i = 0; i < many.size(); ++i)
        many[i].ID_DEV = std::to_string(i % 256);
    // Index 250 is row 251. Its framing is wrong on purpose: were it read, the list would not be
    // empty.
    many[250] = row("129029", "0", "N", "N");
    EXPECT_TRUE(Receive_Warnings(many).empty());
}

// The octets are kept as the text a user types, so a case can hold "x" or "300"; gateway tells
// whether the gateway is switched on.
struct NetCase {
    const char* what;
    std::array<std::string, 4> ip, sn, gat;
    bool gateway;
    std::vector<WarningKind> expected;
};

class NetWarnings : public ::testing::TestWithParam<NetCase> {};

TEST_P(NetWarnings, Settings) {
    const NetCase& c = GetParam();
    ParGenSettings s;
    s.IP = c.ip;
    s.SN = c.sn;
    s.GAT = c.gat;
    s.EN_GAT = c.gateway;
    std::vector<WarningKind> kinds;
    // These warnings belong to the settings as a whole and not to a table row, hence row 0.
    for (const ConfigWarning& w : ParGen_Warnings(s)) {
        kinds.push_back(w.kind);
        EXPECT_EQ(w.row, 0);
    }
    EXPECT_EQ(kinds, c.expected) << c.what;
}

using A = std::array<std::string, 4>;
const A kIp{"192", "168", "0", "5"}, kMask24{"255", "255", "255", "0"}, kGw{"192", "168", "0", "1"};

INSTANTIATE_TEST_SUITE_P(
    Cases, NetWarnings,
    ::testing::Values(
        NetCase{"defaults", kIp, kMask24, kGw, true, {}},
        NetCase{"gateway elsewhere",
                kIp,
                kMask24,
                {"192", "168", "1", "1"},
                true,
                {K::GatewayOutsideSubnet}},
        NetCase{"gateway elsewhere but off", kIp, kMask24, {"10", "0", "0", "1"}, false, {}},
        NetCase{"gateway text not a number", kIp, kMask24, {"300", "0", "0", "1"}, true, {}},
        // A wrong octet the mask leaves out (the check reports it) hides no other warning.
        NetCase{"300 in the address's host part",
                {"192", "168", "0", "300"},
                kMask24,
                {"192", "168", "1", "1"},
                true,
                {K::GatewayOutsideSubnet}},
        NetCase{"300 in the gateway's host part",
                kIp,
                kMask24,
                {"192", "168", "1", "300"},
                true,
                {K::GatewayOutsideSubnet}},
        NetCase{"300 in the address's network part",
                {"192", "300", "0", "5"},
                kMask24,
                {"192", "168", "1", "1"},
                true,
                {}},
        NetCase{"hexadecimal octets", {"$C0", "0xA8", "0", "5"}, kMask24, kGw, true, {}},
        NetCase{"wider mask takes the gateway in",
                kIp,
                {"255", "255", "0", "0"},
                {"192", "168", "7", "1"},
                true,
                {}},
        NetCase{
            "mask with a gap", kIp, {"255", "0", "255", "0"}, kGw, false, {K::MaskNotContiguous}},
        NetCase{"mask with a gap in the last octet",
                kIp,
                {"255", "255", "255", "253"},
                kGw,
                false,
                {K::MaskNotContiguous}},
        NetCase{"all-zero and all-one masks are contiguous",
                kIp,
                {"255", "255", "255", "255"},
                kGw,
                false,
                {}},
        NetCase{"network address",
                {"192", "168", "0", "0"},
                kMask24,
                kGw,
                false,
                {K::AddressIsNetwork}},
        NetCase{"broadcast address",
                {"192", "168", "0", "255"},
                kMask24,
                kGw,
                false,
                {K::AddressIsBroadcast}},
        NetCase{"broadcast of a /30",
                {"10", "0", "0", "7"},
                {"255", "255", "255", "252"},
                {"10", "0", "0", "5"},
                true,
                {K::AddressIsBroadcast}},
        NetCase{"a /31 has no network or broadcast",
                {"10", "0", "0", "0"},
                {"255", "255", "255", "254"},
                {"10", "0", "0", "1"},
                true,
                {}},
        NetCase{
            "mask not a number: nothing to judge", kIp, {"255", "x", "255", "0"}, kGw, true, {}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(NetWarnings, Texts) {
    ParGenSettings s;
    s.IP = {"192", "168", "0", "255"};
    // The gap makes only the third octet host bits, so the 255 at the end of the address counts as
    // network part and does not make it a broadcast address.
    s.SN = {"255", "255", "0", "255"};
    s.GAT = {"10", "0", "0", "1"};
    s.EN_GAT = true;
    auto w = ParGen_Warnings(s);
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0].text, "the subnet mask 255.255.0.255 is not contiguous");
    // The host bits of that mask are the third octet, which is 0 here.
    EXPECT_EQ(w[1].kind, WarningKind::AddressIsNetwork);
    EXPECT_EQ(w[2].text,
              "the gateway 10.0.0.1 is outside the converter's subnet 192.168.0.255 (mask "
              "255.255.0.255)");
    // With the gap gone the last octet holds the host bits, and 255 there is all ones: the mask
    // warning goes, network turns into broadcast, and the gateway stays outside, which leaves two.
    s.SN = {"255", "255", "255", "0"};
    w = ParGen_Warnings(s);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].text, "the converter's address 192.168.0.255 is the broadcast address of its "
                         "subnet");
}

// Every warning the settings editor shows beside a field is made from the text table, so the
// window shows it in its language: the gateway outside the subnet, the data time-out the serial
// image cuts, a value Update Device would refuse.
TEST(SettingsWarnings, EveryOneComesFromTheTextTable) {
    ParGenSettings s;
    s.IP = {"192", "168", "0", "255"};
    s.SN = {"255", "255", "0", "255"};
    s.GAT = {"10", "0", "0", "1"};
    s.EN_GAT = true;
    // 1000 is 0x3E8 and its low 8 bits are 0xE8 = 232, so this value brings TimeOutDataCut; the
    // text in the next line brings RefusedByImage.
    s.TimeOut_Data = "1000"; // on the serial device
    s.TimeOut_FECA = "abc";
    std::vector<ConfigWarning> all = ParGen_Warnings(s);
    for (ConfigWarning& w : Image_Warnings(s))
        all.push_back(std::move(w));
    std::vector<std::string> texts;
    Build_Default_Texts(texts);
    std::set<WarningKind> kinds;
    for (const ConfigWarning& w : all) {
        kinds.insert(w.kind);
        // A negative id would mean a warning without a table entry. The ASSERT must come first
        // because the id is used as an index right after.
        ASSERT_GE(w.textId, 0) << w.text;
        texts[std::size_t(w.textId)] = "<translated>";
        EXPECT_EQ(Config_Warning_Text(w, &texts), "<translated>") << w.text;
        // The default text is put back so that the marker cannot serve a later warning that uses
        // another entry.
        texts[std::size_t(w.textId)] = Default_Text(w.textId);
    }
    // Makes sure that the settings above raised all five kinds; without it the loop could pass on
    // a shorter list.
    EXPECT_EQ(kinds,
              (std::set<WarningKind>{WarningKind::MaskNotContiguous, WarningKind::AddressIsNetwork,
                                     WarningKind::GatewayOutsideSubnet, WarningKind::TimeOutDataCut,
                                     WarningKind::RefusedByImage}));
}

// What the editor's values would give Update Device: each warning as "element: text".
TEST(ImageWarnings, SettingsAsTheEditorWritesThem) {
    // Every case edits a fresh ParGenSettings, whose defaults are the serial device and a data
    // time-out of 1000 s. The edit is a plain function pointer, so the lambdas cannot capture
    // anything.
    struct Case {
        const char* what;
        void (*edit)(ParGenSettings&);
        std::vector<std::string> expected;
    } cases[] = {
        {"short time-out, nothing to say", [](ParGenSettings& s) { s.TimeOut_Data = "255"; }, {}},
        {"the default 1000 s on the serial device",
         [](ParGenSettings&) {},
         {"TimeOut_Data: TimeOut_Data 1000 s: bank.bin keeps only its low 8 bits, so the serial "
          "update sets 232 s (bank2.bin keeps 1000 s); use at most 255 s"}},
        {"hexadecimal 256 s keeps 0",
         [](ParGenSettings& s) { s.TimeOut_Data = "$100"; },
         {"TimeOut_Data: TimeOut_Data 256 s: bank.bin keeps only its low 8 bits, so the serial "
          "update sets 0 s (bank2.bin keeps 256 s); use at most 255 s"}},
        {"the Ethernet update takes bank2.bin only",
         [](ParGenSettings& s) { s.Device_Type = 1; },
         {}},
        {"FECA time not a number while its filter is off",
         [](ParGenSettings& s) {
             // A time-out that fits 8 bits keeps the warning about the cut value away, leaving the
             // one about TimeOut_FECA alone.
             s.TimeOut_Data = "5";
             s.TimeOut_FECA = "abc";
         },
         {"TimeOut_FECA: ParGen.xml: the element TimeOut_FECA is not a number: \"abc\"; Update "
          "Device will refuse it"}},
        {"gateway octets not numbers while the gateway is off",
         [](ParGenSettings& s) {
             // Device type 1 has the same use here: its update does not take bank.bin, so the
             // default 1000 s brings no warning.
             s.Device_Type = 1;
             // An empty octet and one with a trailing blank both fail to be numbers, even with the
             // gateway off. The elements count from 1, so index 1 is GAT2 and index 3 is GAT4.
             s.GAT = {"192", "", "0", "1 "};
         },
         {"GAT2: ParGen.xml: the element GAT2 is not a number: \"\"; Update Device will refuse it",
          "GAT4: ParGen.xml: the element GAT4 is not a number: \"1 \"; Update Device will "
          "refuse it"}},
        {"300 in a gateway octet is a number: the build keeps its low bits",
         [](ParGenSettings& s) {
             s.Device_Type = 1;
             // Too large for an octet but still a number, and only text that is no number is
             // refused.
             s.GAT[0] = "300";
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParGenSettings s;
        c.edit(s);
        std::vector<std::string> got;
        for (const ConfigWarning& w : Image_Warnings(s)) {
            EXPECT_EQ(w.row, 0);
            got.push_back(w.element + ": " + w.text);
        }
        EXPECT_EQ(got, c.expected);
    }
}

// A warning about the settings names the editor's field it concerns, as its element does; the
// receive table's name none.
TEST(SettingsWarnings, CarryTheFieldOfTheirElement) {
    ParGenSettings s;
    s.IP = {"192", "168", "0", "0"};
    // The mask leaves octets 2 and 4 as host bits. The address has 168 and 0 there, neither all
    // zeros nor all ones, so no network or broadcast warning joins the list below.
    s.SN = {"255", "0", "255", "0"};
    s.EN_GAT = true;
    // The empty octet falls where the mask is 0, so the gateway can still be judged: 10 against
    // 192 puts it outside. The same octet is reported a second time by Image_Warnings, as
    // Gateway2.
    s.GAT = {"10", "", "0", "1"};
    s.Filter_FECA = false;
    s.TimeOut_FECA = "abc";
    s.TimeOut_Data = "1000";
    std::vector<ConfigWarning> all = ParGen_Warnings(s);
    for (ConfigWarning& w : Image_Warnings(s))
        all.push_back(std::move(w));
    std::vector<ParGenField> fields;
    for (const ConfigWarning& w : all) {
        SCOPED_TRACE(w.element + ": " + w.text);
        EXPECT_EQ(w.field, ParGen_Field_Of(w.element));
        fields.push_back(w.field);
    }
    // The order is part of the expectation: the network warnings first, then the refused elements,
    // then the time-out that is cut.
    const std::vector<ParGenField> expected = {ParGenField::SubnetMask, ParGenField::Gateway,
                                               ParGenField::TimeOutFeca, ParGenField::Gateway2,
                                               ParGenField::TimeOutData};
    EXPECT_EQ(fields, expected);
    ReceiveEntry row;
    row.PGN = "129025";
    row.ID_DEV = "1";
    // Both boxes ticked for a single frame PGN, and the row used twice, so that there are warnings
    // to look at; the EXPECT_FALSE below keeps the loop from passing on an empty list.
    row.MultiFrame = row.FastPacket = "Y";
    row.StartByte = "1";
    row.NByte = "8";
    const std::vector<ConfigWarning> rows = Receive_Warnings(std::vector<ReceiveEntry>{row, row});
    EXPECT_FALSE(rows.empty());
    for (const ConfigWarning& w : rows)
        EXPECT_EQ(w.field, ParGenField::None);
}

// A new configuration starts with defaults its device type does not warn about.
TEST(NewConfigurationSettings, WarnAboutNothingForEitherDeviceType) {
    for (int type : {0, 1}) {
        SCOPED_TRACE(type);
        const ParGenSettings s = New_Configuration_Settings(type);
        EXPECT_TRUE(Image_Warnings(s).empty());
        EXPECT_TRUE(ParGen_Warnings(s).empty());
        // Only the device type and the data time-out are copied over, so the comparison proves
        // that a new configuration differs from the plain defaults in nothing else.
        ParGenSettings file; // the file's defaults stay what a missing element reads as
        file.Device_Type = type;
        file.TimeOut_Data = s.TimeOut_Data;
        EXPECT_EQ(s, file);
    }
    // 255 is the largest time-out that the 8 bits of the serial image can hold; device type 1 can
    // keep the 1000 s.
    EXPECT_EQ(New_Configuration_Settings(0).TimeOut_Data, "255");
    EXPECT_EQ(New_Configuration_Settings(1).TimeOut_Data, "1000");
    EXPECT_EQ(ParGenSettings{}.TimeOut_Data, "1000");
}

} // namespace
} // namespace cf
