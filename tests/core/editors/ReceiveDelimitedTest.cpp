// Delimited text of receive rows: the reader's quoting rules, the header, and row moves.

#include "support/ReceiveRows.h"

#include "core/editors/ReceiveDelimited.h"
#include "core/editors/ReceiveRowMoves.h"
#include "core/lang/TextTable.h"

#include <gtest/gtest.h>

namespace cf {

namespace {

using Records = std::vector<std::vector<std::string>>;

// Drops the line numbers so that a whole read can be compared with a literal; the tests check the
// lines separately.
Records Fields(const DelimitedRead& r) {
    Records out;
    for (const DelimitedRecord& rec : r.records)
        out.push_back(rec.fields);
    return out;
}

} // namespace

TEST(ReceiveDelimited, ReadsQuotedFieldsAndLineEndings) {
    struct Case {
        const char* what;
        std::string text;
        char sep;
        bool strict;
        Records fields;
        std::vector<int> lines;
    } cases[] = {
        {"CR LF, LF, last line without end",
         "a,b\r\nc,d\ne,f",
         ',',
         true,
         {{"a", "b"}, {"c", "d"}, {"e", "f"}},
         {1, 2, 3}},
        {"quotes, separators and line breaks inside",
         "\"x,y\",\"say \"\"hi\"\"\"\r\n\"1\n2\",z\n",
         ',',
         true,
         {{"x,y", "say \"hi\""}, {"1\n2", "z"}},
         {1, 2}},
        {"empty fields and empty lines", ",\n\n\"\",a\n", ',', true, {{"", ""}, {"", "a"}}, {1, 3}},
        {"byte-order mark", "\xEF\xBB\xBFPGN\n", ',', true, {{"PGN"}}, {1}},
        {"tabs, a quote kept inside a field",
         "5\" display\tx\n\"a\tb\"\tc\n",
         '\t',
         false,
         {{"5\" display", "x"}, {"a\tb", "c"}},
         {1, 2}},
    };
    for (const Case& c : cases) {
        const DelimitedRead r = Read_Delimited(c.text, c.sep, c.strict);
        ASSERT_FALSE(r.failure) << c.what;
        EXPECT_EQ(Fields(r), c.fields) << c.what;
        std::vector<int> lines;
        for (const DelimitedRecord& rec : r.records)
            lines.push_back(rec.line);
        EXPECT_EQ(lines, c.lines) << c.what;
    }
    // Written and read back: the same fields.
    const std::vector<std::string> odd = {"plain", "a,b", "q\"q", "two\r\nlines", ""};
    const DelimitedRead back =
        Read_Delimited(Delimited_Line(odd, ',') + Delimited_Line(odd, ','), ',', true);
    EXPECT_EQ(Fields(back), (Records{odd, odd}));
    EXPECT_EQ(back.records[1].line, 3);
}

TEST(ReceiveDelimited, RefusesBrokenText) {
    struct Case {
        std::string text;
        DelimitedFailure failure;
    } cases[] = {
        {"a,\"open\nstill", {1, 2, 0, kTxQuoteNotClosed, {}}},
        {"a\nb,5\" x", {2, 2, 0, kTxQuoteInField, {}}},
        {"a\n\"q\"x", {2, 1, 0, kTxQuoteInField, {}}},
        {"a\nb\ncaf\xe9", {3, 0, 0, kTxNotUtf8, {}}},
        {"\xed\xa0\x80", {1, 0, 0, kTxNotUtf8, {}}}, // a UTF-16 surrogate
    };
    for (const Case& c : cases) {
        const DelimitedRead r = Read_Delimited(c.text, ',', true);
        ASSERT_TRUE(r.failure) << c.text;
        EXPECT_EQ(*r.failure, c.failure) << c.text;
    }
}

TEST(ReceiveDelimited, HeaderNamesColumnsByTitleOrAttribute) {
    // Names match without regard to case or surrounding blanks, either by title or by XML
    // attribute name.
    EXPECT_EQ(Receive_Column_Named(" source address "), kColSourceAddress);
    EXPECT_EQ(Receive_Column_Named("NBYTE"), kColNumBytes);
    EXPECT_EQ(Receive_Column_Named("Time(ms)"), kColTime);
    // The optional list holds titles in column order: Quelle is its second entry, so it means
    // column 2. The result 0 stands for no such column.
    EXPECT_EQ(Receive_Column_Named("Quelle", {"PGN", "Quelle"}), kColSourceAddress);
    EXPECT_EQ(Receive_Column_Named("Speed"), 0);
    // Empty fields do not spoil a header, but at least one field must name a column, so a row of
    // empty fields is not one.
    EXPECT_TRUE(Is_Receive_Header({1, {"PGN", "", "Mnemonic"}}));
    EXPECT_FALSE(Is_Receive_Header({1, {"127250", "1"}}));
    EXPECT_FALSE(Is_Receive_Header({1, {"", ""}}));
}

TEST(ReceiveRowMoves, MoveAndInsertKeepEveryRow) {
    ReceiveTable t;
    for (int r = 1; r <= 5; ++r)
        t.Set_Row(r, test::Entry(std::to_string(r)));
    // Shows the PGNs of the first six rows as one string, with a dot for an empty one, so a move
    // can be read off directly.
    auto pgns = [&] {
        std::string s;
        for (int r = 1; r <= 6; ++r)
            s += t.Cell(r, kColPGN).empty() ? "." : t.Cell(r, kColPGN);
        return s;
    };
    EXPECT_TRUE(Move_Rows(t, 2, 3, -1));
    EXPECT_EQ(pgns(), "23145.");
    EXPECT_FALSE(Move_Rows(t, 1, 2, -1));
    EXPECT_TRUE(Move_Rows(t, 4, 5, 1));
    // The block of rows 4 and 5 trades places with the empty row 6, which ends up above it as the
    // dot.
    EXPECT_EQ(pgns(), "231.45");
    EXPECT_FALSE(Move_Rows(t, 250, 250, 1));
    EXPECT_TRUE(Insert_Rows(t, 2, {ReceiveRowCells(kReceiveColumns, "x")}));
    // The row that held 5 is now row 7, just outside the six shown.
    EXPECT_EQ(pgns(), "2x31.4");
    // Rows with data are never pushed past row 250.
    t.Set_Cell(kReceiveRows, kColMnemonic, "last");
    const ReceiveTable before = t;
    // Row 250 has a mnemonic but no PGN and still counts as data, so the insert is refused and
    // must leave the table unchanged.
    EXPECT_FALSE(Insert_Rows(t, 1, {ReceiveRowCells(kReceiveColumns, "y")}));
    EXPECT_EQ(t, before);
    EXPECT_FALSE(Insert_Rows(t, kReceiveRows,
                             std::vector<ReceiveRowCells>(2, ReceiveRowCells(kReceiveColumns))));
    EXPECT_EQ(t, before);
}

} // namespace cf
