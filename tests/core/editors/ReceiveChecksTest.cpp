/*
 * Feeds small receive tables to Controllo_dati and compares the first failure it reports, or its
 * absence, with the expected row and text id. Rows are written as a struct whose defaults pass
 * every check, and Table_Of copies them into a table, so each case spells out only the cells it is
 * about. Single-row cases cover the limits of each cell and the order of the checks. The remaining
 * tests cover what depends on several rows, namely where checking ends and the shared buffer
 * total, and how a failure becomes a column and a message.
 */
#include "core/editors/ReceiveChecks.h"

#include "core/lang/TextTable.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace cf {
namespace {

// A row in the order of the grid's columns 1 .. 9 (the mnemonic is never checked).
struct R {
    // PGN and source address have valid defaults because both are checked in every used row. The
    // empty texts leave every check box clear, so the window and time cells are ignored.
    const char* pgn = "61444";
    const char* source = "0";
    const char* tp = "";
    const char* fp = "";
    const char* start = "";
    const char* count = "";
    const char* cancel = "";
    const char* onRequest = "";
    const char* time = "";
};

// Rows go in from row 1 in the order given, so the position in the list plus one is the row a
// failure names. The mnemonic stays empty.
ReceiveTable Table_Of(const std::vector<R>& rows) {
    ReceiveTable t;
    int i = 1;
    for (const R& r : rows) {
        t.Set_Cell(i, kColPGN, r.pgn);
        t.Set_Cell(i, kColSourceAddress, r.source);
        t.Set_Cell(i, kColTransportProtocol, r.tp);
        t.Set_Cell(i, kColFastPacket, r.fp);
        t.Set_Cell(i, kColStartByte, r.start);
        t.Set_Cell(i, kColNumBytes, r.count);
        t.Set_Cell(i, kColCancelData, r.cancel);
        t.Set_Cell(i, kColOnRequest, r.onRequest);
        t.Set_Cell(i, kColTime, r.time);
        ++i;
    }
    return t;
}

struct RowCase {
    const char* name;
    R row;
    std::optional<int> text; // expected failure of row 1, or nothing
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of RowCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

class OneRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(OneRow, FirstFailureOrSuccess) {
    const RowCase& c = GetParam();
    // The whole result is compared, so a range failure must also leave its column and argument at
    // their defaults; Check_Failure_Column works the column out from the text id.
    auto f = Controllo_dati(Table_Of({c.row}));
    if (c.text)
        EXPECT_EQ(f, (ReceiveCheckFailure{1, *c.text}));
    else
        EXPECT_EQ(f, std::nullopt);
}

// Start plus count may reach the upper end of the window but not pass it. For transport protocol 1
// + 1785 = 1786 passes and 2 + 1785 = 1787 gives 150; for fast packet 1 + 223 = 224 passes and 1 +
// 224 = 225 gives 152. The start is checked before the count, so 1786 with count 0 gives 149. In
// the wrap cases a 32-bit sum would turn negative, 1785 + 2147483647 becoming -2147481864, and
// slip under the limit. Hexadecimal is accepted with 0x or $.
const RowCase kRowCases[] = {
    // PGN: limits, hexadecimal, blanks around it.
    {"pgn 0x1FFFF", {.pgn = "0x1FFFF"}, std::nullopt},
    {"pgn 131071", {.pgn = "131071"}, std::nullopt},
    {"pgn $1f004", {.pgn = "$1f004"}, std::nullopt},
    {"pgn 0", {.pgn = "0"}, std::nullopt},
    {"pgn 0x20000", {.pgn = "0x20000"}, 147},
    {"pgn -1", {.pgn = "-1"}, 147},
    {"pgn trailing blank", {.pgn = "61444 "}, 147},
    {"pgn leading blank", {.pgn = " 61444"}, std::nullopt},
    {"pgn not a number", {.pgn = "abc"}, 147},
    // Source address.
    {"source 255", {.source = "255"}, std::nullopt},
    {"source 256", {.source = "256"}, 148},
    {"source empty", {.source = ""}, 148},
    // Single frame: start byte and count are neither checked nor counted.
    {"single frame ignores abc", {.start = "abc", .count = "abc"}, std::nullopt},
    {"N counts as clear", {.tp = "N", .fp = "N", .start = "0", .count = "0"}, std::nullopt},
    {"lower-case y counts as clear", {.tp = "y", .start = "0", .count = "0"}, std::nullopt},
    // Transport protocol window 1 .. 1786.
    {"tp 1 + 1785", {.tp = "Y", .start = "1", .count = "1785"}, std::nullopt},
    {"tp 2 + 1785", {.tp = "Y", .start = "2", .count = "1785"}, 150},
    {"tp start 1785 + 1", {.tp = "Y", .start = "1785", .count = "1"}, std::nullopt},
    {"tp start 1786", {.tp = "Y", .start = "1786", .count = "0"}, 149},
    {"tp start 0", {.tp = "Y", .start = "0", .count = "8"}, 149},
    {"tp count 0", {.tp = "Y", .start = "1", .count = "0"}, 150},
    {"tp count empty", {.tp = "Y", .start = "1", .count = ""}, 150},
    {"tp count wraps 32 bits", {.tp = "Y", .start = "1785", .count = "2147483647"}, 150},
    // Fast packet window 1 .. 224.
    {"fp 1 + 223", {.fp = "Y", .start = "1", .count = "223"}, std::nullopt},
    {"fp 1 + 224", {.fp = "Y", .start = "1", .count = "224"}, 152},
    {"fp start 0", {.fp = "Y", .start = "0", .count = "1"}, 151},
    {"fp start 224", {.fp = "Y", .start = "224", .count = "1"}, 151},
    {"fp count wraps 32 bits", {.fp = "Y", .start = "223", .count = "2147483647"}, 152},
    {"fp hex", {.fp = "Y", .start = "$01", .count = "0xDF"}, std::nullopt},
    // Both ticked: only the transport protocol limits apply.
    {"both, fp window exceeded",
     {.tp = "Y", .fp = "Y", .start = "1", .count = "500"},
     std::nullopt},
    {"both, tp start exceeded", {.tp = "Y", .fp = "Y", .start = "1786", .count = "1"}, 149},
    // On request time.
    {"on request 0", {.onRequest = "Y", .time = "0"}, std::nullopt},
    {"on request 10000000", {.onRequest = "Y", .time = "10000000"}, std::nullopt},
    {"on request 10000001", {.onRequest = "Y", .time = "10000001"}, 154},
    {"on request -1", {.onRequest = "Y", .time = "-1"}, 154},
    {"on request empty", {.onRequest = "Y", .time = ""}, 154},
    {"on request clear, abc", {.onRequest = "N", .time = "abc"}, std::nullopt},
    // Order inside a row: PGN before source before window before time.
    {"pgn before source", {.pgn = "x", .source = "x"}, 147},
    {"window before time",
     {.tp = "Y", .start = "0", .count = "1", .onRequest = "Y", .time = "x"},
     149},
};

INSTANTIATE_TEST_SUITE_P(Cases, OneRow, ::testing::ValuesIn(kRowCases));

TEST(ReceiveChecks, RowsAfterTheFirstEmptyPgnAreIgnored) {
    // A PGN of blanks counts as empty and ends the used rows, so the third row is not reached
    // although its PGN alone would give 147.
    ReceiveTable t = Table_Of({{}, {.pgn = "  "}, {.pgn = "abc", .source = "abc"}});
    EXPECT_EQ(Controllo_dati(t), std::nullopt);
    EXPECT_EQ(t.Used_Rows(), 1);

    // An empty table passes.
    EXPECT_EQ(Controllo_dati(ReceiveTable{}), std::nullopt);
}

TEST(ReceiveChecks, TheFailingRowIsReported) {
    // Six default rows pass first, which shows that the number reported is the table row and not a
    // count of failures.
    ReceiveTable t = Table_Of({{}, {}, {}, {}, {}, {}, {.source = "300"}});
    EXPECT_EQ(Controllo_dati(t), (ReceiveCheckFailure{7, 148}));
}

TEST(ReceiveChecks, EachFailureNamesTheColumnOfItsCell) {
    // A range failure carries just a row and a text id, so the column must follow from the id.
    // Window and buffer failures point at the byte count, the cell to lower; the row number 3
    // plays no part.
    const std::pair<int, int> cases[] = {
        {kTextPgnRange, kColPGN},          {kTextSourceAddress, kColSourceAddress},
        {kTextTpStartByte, kColStartByte}, {kTextFpStartByte, kColStartByte},
        {kTextTpWindow, kColNumBytes},     {kTextFpWindow, kColNumBytes},
        {kTextBufferFull, kColNumBytes},   {kTextOnRequestTime, kColTime},
    };
    for (const auto& [text, column] : cases)
        EXPECT_EQ(Check_Failure_Column({3, text}), column) << text;
}

TEST(ReceiveChecks, TwoHundredFiftySingleFrameRowsFillTheBufferExactly) {
    // A single-frame row takes 8 bytes whatever its cells say, and 250 * 8 = 2000 is exactly the
    // limit, which is still allowed. Single-frame rows alone can therefore not overflow the
    // buffer.
    ReceiveTable t = Table_Of(std::vector<R>(250));
    EXPECT_EQ(Receive_Buffer_Total(t), 2000);
    EXPECT_EQ(Controllo_dati(t), std::nullopt);
}

TEST(ReceiveChecks, TheRowThatOverflowsTheBufferIsReported) {
    std::vector<R> rows(28);
    // The long row takes 1785 bytes and the 27 default rows 8 each, 2001 in all. The sum first
    // passes 2000 at row 28, so that row is reported and not the large one.
    rows[0] = {.tp = "Y", .start = "1", .count = "1785"};
    ReceiveTable t = Table_Of(rows);
    EXPECT_EQ(Receive_Buffer_Total(t), 1785 + 27 * 8);
    EXPECT_EQ(Controllo_dati(t), (ReceiveCheckFailure{28, 153}));

    // One row fewer fits.
    t.Set_Cell(28, kColPGN, "");
    // Clearing the PGN of row 28 ends the used rows at 27, so the total is 1785 + 26 * 8 = 1993.
    EXPECT_EQ(Receive_Buffer_Total(t), 1993);
    EXPECT_EQ(Controllo_dati(t), std::nullopt);
}

TEST(ReceiveChecks, BufferTotalCountsInvalidCountsAsNothing) {
    ReceiveTable t = Table_Of({{.fp = "Y", .start = "1", .count = "10"},
                               {.tp = "Y", .start = "1", .count = "abc"},
                               {.start = "1", .count = "99"}});
    EXPECT_EQ(Row_Buffer_Size(t, 1), 10);
    // An unreadable count gives -1 as a marker. The total must skip it and not add it: 10 + 0 + 8
    // = 18, where plain addition would give 17.
    EXPECT_EQ(Row_Buffer_Size(t, 2), -1);
    // Without a check box the count of 99 is ignored and the row takes one frame of 8 bytes.
    EXPECT_EQ(Row_Buffer_Size(t, 3), 8);
    EXPECT_EQ(Receive_Buffer_Total(t), 18);
}

TEST(ReceiveChecks, HiddenOnRequestColumnsAreStillChecked) {
    // The table holds every column whatever the editor shows; a loaded "Y" with a bad time fails.
    ReceiveTable t = Table_Of({{}, {.onRequest = "Y", .time = "abc"}});
    EXPECT_EQ(Controllo_dati(t), (ReceiveCheckFailure{2, 154}));
}

TEST(ReceiveChecks, MessageJoinsRowAndRuleText) {
    AppState st;
    // The message is put together from the texts in the state, so they have to be filled before
    // the first lookup.
    Build_Default_Texts(st.Texts);
    EXPECT_EQ(Receive_Check_Message(st, {7, 148}),
              "Error in row 7!! Source Address must be between 0 and 255");
    EXPECT_EQ(Receive_Check_Message(st, {250, 153}),
              "Error in row 250!! The Configuration use more of 2000 bytes");
}

} // namespace
} // namespace cf
