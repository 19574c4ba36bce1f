// Cells RCobDef.xml cannot hold (too long, NUL and other characters XML 1.0 has not) refused
// the same way by CSV import, paste, the editor's OK and saving, and what is written out read
// back to the same meaning.

#include "support/TempDir.h"

#include "core/editors/ReceiveCellRules.h"
#include "core/editors/ReceiveChecks.h"
#include "core/editors/ReceiveDelimited.h"
#include "core/image/ImageRules.h"
#include "core/lang/TextTable.h"

#include <gtest/gtest.h>
#include <memory>

namespace cf {

namespace {

// A row that passes every check, with `text` in `column`.
ReceiveRowCells Row_With(int column, const std::string& text) {
    // The defaults are a valid single-frame row in table order, with on request off, so the cell
    // under test is the one thing a check can object to. Columns count from 1 and the vector from
    // 0, hence the minus one.
    ReceiveRowCells cells = {"61444", "0", "N", "N", "", "", "N", "N", "1000", "engine"};
    cells[static_cast<size_t>(column - 1)] = text;
    return cells;
}

// Fills row 1 directly through Set_Cell, without a reader in between, so a refused text does get
// into the table and the checks and Save have to catch it there.
std::unique_ptr<ReceiveTable> Table_Of(const ReceiveRowCells& cells) {
    auto t = std::make_unique<ReceiveTable>();
    for (int c = 1; c <= kReceiveColumns; ++c)
        t->Set_Cell(1, c, cells[static_cast<size_t>(c - 1)]);
    return t;
}

std::string Csv_Of(const ReceiveRowCells& cells) {
    std::vector<std::string> header;
    for (int c = 1; c <= kReceiveColumns; ++c)
        header.push_back(Receive_Column_Title(c));
    return Delimited_Line(header, ',') + Delimited_Line(cells, ',');
}

// Repeats a whole UTF-8 sequence n times. The string constructor that takes a count repeats a
// single char, so it cannot do this for a character of two or four bytes.
std::string Utf8_Repeat(const char* s, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i)
        out += s;
    return out;
}

// One cell text and its expected outcome. When refusal is not 0 it is the id of the message text,
// and arg is what goes into that text: the length limit, or the code point such as U+0001.
struct CellCase {
    const char* name;
    int column;
    std::string text;
    int refusal; // 0: accepted
    const char* arg;
};

class ReceiveCell : public ::testing::TestWithParam<CellCase> {};

// Import, paste, the editor's OK and saving agree on every cell, and name its row and column.
TEST_P(ReceiveCell, EveryWayIntoTheTableAgrees) {
    const CellCase& k = GetParam();
    const ReceiveRowCells cells = Row_With(k.column, k.text);
    // Line, field, table column, text id and argument. Field and column are equal here because
    // both texts carry every column in table order.
    const DelimitedFailure want{2, k.column, k.column, k.refusal, k.arg};

    const ReceiveCsvRead imported = Read_Receive_Csv(Csv_Of(cells));
    const DelimitedRead pasted = Read_Delimited(
        Delimited_Line(Row_With(kColMnemonic, "first"), '\t') + Delimited_Line(cells, '\t'), '\t',
        false);
    // The tab reader must accept even a refused cell: it splits text into fields, and the cell
    // rules are applied afterwards by Receive_Rows_From_Records.
    ASSERT_FALSE(pasted.failure);
    const ReceiveRowsRead rows = Receive_Rows_From_Records(pasted.records, false, kReceiveRows);
    const auto table = Table_Of(cells);
    const std::optional<ReceiveCheckFailure> ok = Controllo_dati(*table);
    test::TempDir dir;
    const FileStatus saved = table->Save(dir / "RCobDef.xml");

    // An accepted cell must survive both formats: table to XML and back, then that table to CSV
    // and back. Whole tables are compared, so damage to a neighbouring cell shows as well.
    if (k.refusal == 0) {
        EXPECT_TRUE(imported.failures.empty());
        EXPECT_EQ(imported.table->Cell(1, k.column), k.text);
        EXPECT_TRUE(rows.failures.empty());
        EXPECT_FALSE(ok);
        ASSERT_FALSE(saved) << saved->Describe();
        ReceiveTable back;
        EXPECT_TRUE(back.Load(dir / "RCobDef.xml").empty());
        // For the case with a tab and line breaks this needs them written as character references,
        // since an XML parser turns literal ones inside an attribute into spaces.
        EXPECT_EQ(back, *table);
        const ReceiveCsvRead again = Read_Receive_Csv(Receive_Csv(back));
        EXPECT_TRUE(again.failures.empty());
        EXPECT_EQ(*again.table, back);
        return;
    }
    // Exactly one failure is expected, so one bad cell must not also bring a second complaint
    // about its row.
    ASSERT_EQ(imported.failures.size(), 1u);
    EXPECT_EQ(imported.failures[0], want);
    const std::string title = Receive_Column_Title(k.column);
    const std::string reason = Fill_Text(Default_Text(k.refusal), {k.arg});
    EXPECT_EQ(Describe_Delimited_Failure(imported.failures[0], nullptr),
              "line 2, column " + std::to_string(k.column) + " (" + title + "): " + reason);
    ASSERT_EQ(rows.failures.size(), 1u);
    EXPECT_EQ(rows.failures[0], want);

    ASSERT_TRUE(ok);
    EXPECT_EQ(*ok, (ReceiveCheckFailure{1, k.refusal, k.column, k.arg}));
    EXPECT_EQ(Check_Failure_Column(*ok), k.column);
    AppState st;
    Build_Default_Texts(st.Texts);
    EXPECT_EQ(Receive_Check_Message(st, *ok), "Error in row 1!! " + title + " " + reason);

    // Save makes the cell check itself and does not rely on the editor having run Controllo_dati
    // first. Its message names the row and column title so that the cell can be found.
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->Describe().find("row 1, column " + title + ": " + reason), std::string::npos)
        << saved->Describe();
    EXPECT_TRUE(dir.read("RCobDef.xml").empty()) << "nothing written";
}

// Lengths count characters, not bytes: 255 two-byte characters are 510 bytes and 255 four-byte
// ones 1020, and both pass, while 256 plain letters fail. The mnemonic holds 255 characters; the
// time and check cells tested here hold 32. Strings with a NUL are built with an explicit length,
// because the plain constructor would stop at the NUL and test a shorter, valid text.
INSTANTIATE_TEST_SUITE_P(
    Cells, ReceiveCell,
    ::testing::Values(
        CellCase{"TenMegabytesOfLessThan", kColMnemonic, std::string(10u << 20, '<'),
                 kTxCellTooLong, "255"},
        CellCase{"Mnemonic256", kColMnemonic, std::string(256, 'a'), kTxCellTooLong, "255"},
        CellCase{"Mnemonic255", kColMnemonic, std::string(255, '"'), 0, ""},
        CellCase{"Mnemonic255CharactersOfTwoBytes", kColMnemonic, Utf8_Repeat("\u00e9", 255), 0,
                 ""},
        CellCase{"Mnemonic255CharactersOfFourBytes", kColMnemonic, Utf8_Repeat("\U0001F6A2", 255),
                 0, ""},
        CellCase{"MnemonicTabAndLineBreaks", kColMnemonic, "a\tb\r\nc\nd\re", 0, ""},
        CellCase{"Nul", kColMnemonic, std::string("ab\0cd", 5), kTxCellControl, "U+0000"},
        CellCase{"ControlA", kColMnemonic, "a\x01", kTxCellControl, "U+0001"},
        CellCase{"Escape", kColMnemonic, "\x1b[2J", kTxCellControl, "U+001B"},
        CellCase{"NonCharacterFFFF", kColMnemonic, "\xEF\xBF\xBF", kTxCellControl, "U+FFFF"},
        CellCase{"NulInPgn", kColPGN, std::string("61444\0", 6), kTxCellControl, "U+0000"},
        CellCase{"Time32", kColTime, std::string(32, '9'), 0, ""},
        CellCase{"Time33", kColTime, std::string(33, '9'), kTxCellTooLong, "32"},
        CellCase{"LongCheckCell", kColCancelData, std::string(1000, 'N'), kTxCellTooLong, "32"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the CSV export writes for a check cell reads back to the same meaning for the editor
// (only "Y" is set) and for the device images ("Y" or "y").
TEST(ReceiveCell, CheckCellsReadBackToTheSameMeaning) {
    struct Case {
        const char* stored;
        const char* written;
    } cases[] = {{"Y", "Y"}, {"y", "y"}, {"N", "N"},  {"", ""},
                 {"n", "N"}, {"X", "N"}, {" Y", "N"}, {"YES", "N"}};
    for (const Case& k : cases) {
        // Adds the stored text to any failure message, since all eight cases share the same
        // assertions.
        SCOPED_TRACE(k.stored);
        ReceiveTable t;
        t.Set_Cell(1, kColPGN, "61444");
        t.Set_Cell(1, kColSourceAddress, "0");
        // The other check cells stay at N and the window is start 1 with 8 bytes, so the row is
        // valid whether or not fast packet counts as set.
        for (int c : {kColTransportProtocol, kColCancelData, kColOnRequest})
            t.Set_Cell(1, c, "N");
        t.Set_Cell(1, kColFastPacket, k.stored);
        t.Set_Cell(1, kColStartByte, "1");
        t.Set_Cell(1, kColNumBytes, "8");
        const ReceiveCsvRead back = Read_Receive_Csv(Receive_Csv(t));
        ASSERT_TRUE(back.failures.empty()) << Describe_Delimited_Failure(back.failures[0], nullptr);
        const std::string& read = back.table->Cell(1, kColFastPacket);
        EXPECT_EQ(read, k.written);
        // The two readings differ for a lower-case y: clear for the editor, yes for the images.
        // Writing it as Y would change the first and as N the second, so it has to stay y, while
        // n, X and YES mean no to both and can become N.
        EXPECT_EQ(Is_Check_Set(read), Is_Check_Set(k.stored));
        EXPECT_EQ(image::Is_Yes_Value(read), image::Is_Yes_Value(k.stored));
    }
}

// A header that names no column is quoted shortened, whatever its size and characters.
TEST(ReceiveCell, UnknownHeaderIsQuotedShortened) {
    // The limit is 40 bytes and a character is not split. In the third case 39 letters plus a
    // two-byte character make 41 bytes, so the quote ends after the 39 letters. Control characters
    // and quotes come out escaped, which keeps the message printable on one line.
    struct Case {
        std::string header;
        std::string quoted;
    } cases[] = {
        {std::string(15u << 20, 'h'), std::string(40, 'h') + "..."},
        {"Colour\x1b[31m", "Colour\\x1B[31m"},
        {std::string(39, 'a') + "\u00e9\u00e9", std::string(39, 'a') + "..."},
        {"\"say \"\"x\"\"\"", "say \\\"x\\\""}, // a CSV field of: say "x"
    };
    for (const Case& k : cases) {
        const ReceiveCsvRead r = Read_Receive_Csv(k.header + ",PGN,Source Address\r\n");
        // The two known titles after the bad one add no failure, and neither does the absence of
        // data rows.
        ASSERT_EQ(r.failures.size(), 1u);
        EXPECT_EQ(Describe_Delimited_Failure(r.failures[0], nullptr),
                  "line 1, column 1: unknown column \"" + k.quoted + "\"");
    }
}

} // namespace

} // namespace cf
