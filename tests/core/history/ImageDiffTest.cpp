// The change list between two pairs of images, in device terms.

#include "core/history/ImageDiff.h"
#include "core/lang/TextTable.h"
#include "support/HistoryFixture.h"

#include <functional>

namespace cf::test {
namespace {

using history::Compare_Pairs;
using history::Summary_Line;

// Builds the images of both configurations, decodes them and keeps only the text of each change,
// in the order Compare_Pairs lists them. Since the comparison starts from images and not from the
// Config fields, an edit that the image builder drops gives no line here.
std::vector<std::string> Lines(const Config& before, const Config& after) {
    std::vector<std::string> out;
    for (const auto& c : Compare_Pairs(Decode(Build(before)), Decode(Build(after))).changes)
        out.push_back(c.line);
    return out;
}

// One row of the table below: a single edit to the three-row configuration and the complete list
// of lines it must give.
struct DiffCase {
    // Becomes part of the test's name through the generator at the end of the table, so it must be
    // unique there and made of letters and digits only, as googletest requires.
    const char* name;
    // Edits the copy in place; the configuration it is compared with stays as Three_Rows made it.
    std::function<void(Config&)> change;
    // The whole expected list, in order. An empty list says that the edit must not show up as a
    // change.
    std::vector<std::string> lines;
};

class DiffTable : public ::testing::TestWithParam<DiffCase> {};

// The lists are compared whole, so an extra line, a missing one or another order fails as well as
// a wrong text.
TEST_P(DiffTable, ListsEachChangeAsTheDeviceGetsIt) {
    const Config before = Three_Rows();
    Config after = before;
    GetParam().change(after);
    EXPECT_EQ(Lines(before, after), GetParam().lines);
}

// Counts from 0, while the expected lines count rows from 1: Row(c, 1) is the one they call "row
// 2". The index is not checked and must be 0 to 2 for Three_Rows. The reference points into the
// row list, so don't hold it across a push_back or erase.
ReceiveEntry& Row(Config& c, size_t i) {
    return (*c.rows)[i];
}

// A value too wide for bank.bin is shown with what is left of it there: 70000 ms in 16 bits is
// 70000 - 65536 = 4464 ms. The addition in brackets is missing where both images agree, as for a
// time-out of 4 s. Settings come before rows in a list, and a changed row is headed by its old PGN
// and source, even when one of these is the field that changed.
INSTANTIATE_TEST_SUITE_P(
    Changes, DiffTable,
    ::testing::Values(
        DiffCase{
            "BitRate", [](Config& c) { c.settings->BaudRateCAN = 6; }, {"bit rate: 250K -> 500K"}},
        // bank.bin keeps the seconds in 8 bits: 1000 and 1256 are both 232 there.
        DiffCase{"TimeOutKeptIn8Bits",
                 [](Config& c) { c.settings->TimeOut_Data = "1256"; },
                 {"data time-out: 1000 s (bank.bin: 232 s) -> 1256 s (bank.bin: 232 s)"}},
        DiffCase{"TimeOutWrapsIn8Bits",
                 [](Config& c) { c.settings->TimeOut_Data = "4"; },
                 {"data time-out: 1000 s (bank.bin: 232 s) -> 4 s"}},
        DiffCase{"PeerToPeer",
                 [](Config& c) { c.settings->Peer_to_Peer = true; },
                 {"peer-to-peer: off -> on"}},
        DiffCase{"DeviceId",
                 [](Config& c) { c.settings->NMEA2000_DEVICE_ID = "7"; },
                 {"device ID: 1 -> 7"}},
        DiffCase{"FecaFilter",
                 [](Config& c) { c.settings->Filter_FECA = true; },
                 {"FECA filter: off -> on"}},
        DiffCase{"FecaTimeKeptIn16Bits",
                 [](Config& c) { c.settings->TimeOut_FECA = "70000"; },
                 {"FECA time: 500 ms -> 70000 ms (bank.bin: 4464 ms)"}},
        DiffCase{"IpAddress",
                 [](Config& c) { c.settings->IP[3] = "7"; },
                 {"IP address: 192.168.0.5 -> 192.168.0.7"}},
        DiffCase{"SubnetMask",
                 [](Config& c) { c.settings->SN[3] = "128"; },
                 {"subnet mask: 255.255.255.0 -> 255.255.255.128"}},
        DiffCase{"GatewayOn", [](Config& c) { c.settings->EN_GAT = true; }, {"gateway: off -> on"}},
        DiffCase{"GatewayAddressWhileOff",
                 [](Config& c) { c.settings->GAT[3] = "254"; },
                 {"gateway address: 192.168.0.1 -> 192.168.0.254"}},
        DiffCase{"Port", [](Config& c) { c.settings->PORT = "502"; }, {"port: 10001 -> 502"}},
        DiffCase{"Protocol", [](Config& c) { c.settings->Protocol = 1; }, {"protocol: UDP -> TCP"}},
        // What never reaches the images is no change.
        DiffCase{"MnemonicOnly", [](Config& c) { Row(c, 1).Mnemonic = "renamed"; }, {}},
        DiffCase{"WindowOfASingleFrameRow", [](Config& c) { Row(c, 0).NByte = "5"; }, {}},
        DiffCase{"SameNumberOtherNotation", [](Config& c) { Row(c, 1).PGN = "129029"; }, {}},
        DiffCase{"DeviceModel", [](Config& c) { c.settings->Device_Type = 1; }, {}},
        DiffCase{"RowAdded",
                 [](Config& c) { c.rows->push_back(Entry("130306", "5", "N", "Y", "1", "20")); },
                 {"row 4 added: PGN 130306 from source 5, fast packet, start byte 1, bytes 20, "
                  "cancel data no, on request no, request time 1000 ms"}},
        DiffCase{"RowRemoved",
                 [](Config& c) { c.rows->erase(c.rows->begin() + 1); },
                 {"row 2 removed: PGN 129029 from source 3, fast packet, start byte 1, bytes "
                  "43, cancel data yes, on request yes, request time 1000 ms"}},
        DiffCase{"RowMoved",
                 [](Config& c) {
                     // Copy first, then erase: rows A, B, C become A, B, C, A and then B, C, A.
                     // The list must show one move from row 1 to row 3, not a removal with an
                     // addition, and must not report B and C, which only shifted up by one.
                     c.rows->push_back(c.rows->front());
                     c.rows->erase(c.rows->begin());
                 },
                 {"row 1 moved to row 3: PGN 129025 from source 0, single frame, cancel data "
                  "no, on request no, request time 1000 ms"}},
        DiffCase{"RowChangedInOneField",
                 [](Config& c) { Row(c, 1).NByte = "40"; },
                 {"row 2 changed (PGN 129029 from source 3): bytes 43 -> 40"}},
        DiffCase{"RowFraming",
                 [](Config& c) {
                     // All three fields change together, because a single-frame row has no window
                     // in the images: start byte and bytes go from "none" to a number. With 100
                     // bytes the row is listed as transport protocol, where the rows of 20 and 43
                     // bytes in this table are fast packet.
                     Row(c, 0).MultiFrame = "Y";
                     Row(c, 0).StartByte = "1";
                     Row(c, 0).NByte = "100";
                 },
                 {"row 1 changed (PGN 129025 from source 0): framing single frame -> transport "
                  "protocol; start byte none -> 1; bytes none -> 100"}},
        DiffCase{"RowPgnChangedInPlace",
                 [](Config& c) { Row(c, 2).PGN = "127251"; },
                 {"row 3 changed (PGN 127250 from source 1): PGN 127250 -> 127251"}},
        DiffCase{"RowFlags",
                 [](Config& c) {
                     // Three fields of one row give one line, its parts joined by semicolons, not
                     // three lines.
                     Row(c, 2).Delete = "Y";
                     Row(c, 2).OnRequest = "Y";
                     Row(c, 2).OnReq_Time = "250";
                 },
                 {"row 3 changed (PGN 127250 from source 1): cancel data no -> yes; on request "
                  "no -> yes; request time 0 ms -> 250 ms"}},
        DiffCase{"PeerToPeerAndARow",
                 [](Config& c) {
                     // Edits of both kinds at once, to fix the order: the setting is listed first,
                     // then the row.
                     c.settings->Peer_to_Peer = true;
                     Row(c, 0).ID_DEV = "9";
                 },
                 {"peer-to-peer: off -> on",
                  "row 1 changed (PGN 129025 from source 0): source 0 -> 9"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Rows are summed up by number and kind. A single changed setting is given by name, while several
// are only counted.
TEST(Summary, CountsRowsThenNamesSettings) {
    const Config before = Three_Rows();
    Config after = before;
    for (const char* pgn : {"130306", "130310", "130311"})
        after.rows->push_back(Entry(pgn, "2"));
    (*after.rows)[0].ID_DEV = "4";
    // The only setting changed so far, so the summary names it.
    after.settings->IP[3] = "9";
    const auto changes = Compare_Pairs(Decode(Build(before)), Decode(Build(after)));
    EXPECT_EQ(Summary_Line(changes), "3 rows added, 1 row changed, IP address changed");

    // Together with the IP address this makes three changed settings, and the summary goes over
    // from the name to "3 settings changed".
    after.settings->PORT = "1";
    after.settings->Protocol = 1;
    // Takes out the second of the original rows. The edited first row and the three added ones
    // stay, so their counts must be the same as before.
    after.rows->erase(after.rows->begin() + 1);
    EXPECT_EQ(Summary_Line(Compare_Pairs(Decode(Build(before)), Decode(Build(after)))),
              "3 rows added, 1 row removed, 1 row changed, 3 settings changed");
    // A pair against itself: an empty change list has a sentence of its own instead of an empty
    // text.
    EXPECT_EQ(Summary_Line(Compare_Pairs(Decode(Build(before)), Decode(Build(before)))),
              "no change since the last update");
}

// The windows take these texts from the text table; the command line keeps them in English.
TEST(Summary, SpeaksTheTextTablesLanguage) {
    // Without a table the texts are the English ones, and a table filled with the defaults must
    // give exactly the same. This fails if a default text and its English counterpart drift apart.
    EXPECT_EQ(history::History_Texts_Of(nullptr), history::English_History_Texts());
    std::vector<std::string> table;
    Build_Default_Texts(table);
    EXPECT_EQ(history::History_Texts_Of(&table), history::English_History_Texts());

    // Only three entries are translated, and before the texts are taken from the table. %1 is
    // where the number goes: two added rows give "2 righe aggiunte".
    table[kTxHistRowsAdded] = "%1 righe aggiunte";
    table[kTxHistListSeparator] = " / ";
    table[kTxHistHistoryNotWritten] = "Registro non scritto.";
    const history::HistoryTexts it = history::History_Texts_Of(&table);
    Config before = Three_Rows(), after = before;
    for (const char* pgn : {"130306", "130310"})
        after.rows->push_back(Entry(pgn, "2"));
    after.settings->IP[3] = "9";
    // The untouched entry for the IP address stays English beside the translated one, and the
    // separator between them comes from the table too.
    EXPECT_EQ(Summary_Line(Compare_Pairs(Decode(Build(before)), Decode(Build(after))), it),
              "2 righe aggiunte / IP address changed");
    // The table entry holds the sentence alone; the line break and the %1 are put on when the
    // texts are taken from it.
    EXPECT_EQ(it.historyNotWritten, "Registro non scritto.\n%1");
}

// With bank.bin missing on one side, only the bank2.bin images can be compared. The protocol, kept
// in bank.bin alone, must then not be listed, although it differs; the IP address is in both
// images and still is.
TEST(Compare, ASingleImageIsComparedWithItsOwnKind) {
    Config after = Three_Rows();
    after.settings->Protocol = 1; // bank.bin only
    after.settings->IP[0] = "10"; // both
    history::DecodedPair before = Decode(Build(Three_Rows())), now = Decode(Build(after));
    before.bank.reset();
    std::vector<std::string> lines;
    for (const auto& c : Compare_Pairs(before, now).changes)
        lines.push_back(c.line);
    EXPECT_EQ(lines, std::vector<std::string>{"IP address: 192.168.0.5 -> 10.168.0.5"});
}

// Over many generated pairs: no change listed exactly when the images are the same bytes, and
// the list is empty from a pair to itself.
TEST(Compare, NoChangeExactlyWhenTheBytesAreEqual) {
    // A fixed seed, so that a failing round can be run again with the same library.
    std::mt19937 rng(17);
    for (int round = 0; round < 300; ++round) {
        const Config a = Random_Config(rng);
        Config b = a;
        // One random small edit, or none.
        std::uniform_int_distribution<int> what(0, 6);
        // The values 0 to 5 each pick an edit and 6 makes none. A generated configuration may lack
        // its settings or rows, and then the edit is skipped.
        switch (what(rng)) {
        case 0:
            if (b.settings) b.settings->TimeOut_Data = std::to_string(rng() % 3000);
            break;
        case 1:
            if (b.settings) b.settings->GAT[rng() % 4] = std::to_string(rng() % 256);
            break;
        case 2:
            // Has no effect on the images when the row drawn is a single frame.
            if (b.rows && !b.rows->empty()) (*b.rows)[rng() % b.rows->size()].NByte = "7";
            break;
        case 3:
            // A mnemonic is not in the images, so this round must end with equal bytes and an
            // empty list.
            if (b.rows && !b.rows->empty()) (*b.rows)[rng() % b.rows->size()].Mnemonic = "x";
            break;
        case 4:
            if (b.rows && b.rows->size() > 1) std::swap(b.rows->front(), b.rows->back());
            break;
        case 5:
            if (b.settings) b.settings->EN_GAT = !b.settings->EN_GAT;
            break;
        default:
            break;
        }
        const image::Images ia = Build(a), ib = Build(b);
        // Taken from the bytes and not from the edit made, as an edit may change nothing: a
        // gateway part can be drawn with the value it already had.
        const bool same = ia.bank == ib.bank && ia.bank2 == ib.bank2;
        const auto changes = Compare_Pairs(Decode(ia), Decode(ib));
        // Checks both directions: a difference in the bytes that is not listed fails, and so does
        // a line listed for equal bytes.
        EXPECT_EQ(changes.Empty(), same)
            << "round " << round << ": " << (changes.Empty() ? "" : changes.changes[0].line);
        EXPECT_TRUE(Compare_Pairs(Decode(ia), Decode(ia)).Empty());
    }
}

} // namespace
} // namespace cf::test
