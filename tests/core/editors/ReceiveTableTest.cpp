/*
 * Exercises the receive table in two ways: shifting rows in memory, and loading and saving it as
 * XML. The move tests start from a table whose cells each name their own origin, so a column that
 * fails to move with its row is noticed. The file tests write XML into a temporary folder, load
 * it, and compare cells or the exact bytes saved. A load returns its problems as a list and a save
 * returns a status that is set on failure, so an empty result means success in both.
 */
#include "core/editors/ReceiveTable.h"

#include "core/fs/AtomicFile.h"
#include "core/fs/FileReader.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace cf {
namespace {

// Every data cell of row r holds "r.c", so that a move shows where each cell came from.
ReceiveTable Numbered_Table() {
    ReceiveTable t;
    for (int r = 1; r <= kReceiveRows; ++r)
        for (int c = 1; c <= kReceiveColumns; ++c)
            t.Set_Cell(r, c, std::to_string(r) + "." + std::to_string(c));
    return t;
}

// The origin of row r's cells ("" when cleared), checked over all ten columns alike.
std::string Origin(const ReceiveTable& t, int r) {
    // The first cell gives the row number and the other columns must agree with it: 2.1 in column
    // 1 demands 2.2 to 2.10 in the rest. A cleared row must be empty in every column, otherwise
    // the answer is the mixed-row text, which matches no expected origin.
    const std::string first = t.Cell(r, 1);
    for (int c = 1; c <= kReceiveColumns; ++c) {
        const std::string expected =
            first.empty() ? "" : first.substr(0, first.find('.')) + "." + std::to_string(c);
        if (t.Cell(r, c) != expected) return "mixed row";
    }
    return first.empty() ? "" : first.substr(0, first.find('.'));
}

TEST(ReceiveTableMoves, DeleteRowOneShiftsEveryColumnUp) {
    ReceiveTable t = Numbered_Table();
    t.Grid_Delete_Row(1);
    EXPECT_EQ(Origin(t, 1), "2");
    EXPECT_EQ(Origin(t, 8), "9"); // hidden on-request columns moved too
    EXPECT_EQ(Origin(t, 249), "250");
    // Nothing lies below the last row to move up, so it must be cleared and not left as a second
    // copy of row 250.
    EXPECT_EQ(Origin(t, 250), "");
}

TEST(ReceiveTableMoves, DeleteRow250OnlyClearsIt) {
    ReceiveTable t = Numbered_Table();
    t.Grid_Delete_Row(250);
    EXPECT_EQ(Origin(t, 249), "249");
    EXPECT_EQ(Origin(t, 250), "");
}

TEST(ReceiveTableMoves, InsertRowOneShiftsDownAndLosesRow250) {
    ReceiveTable t = Numbered_Table();
    t.Grid_Insert_Row(1);
    EXPECT_EQ(Origin(t, 1), "");
    EXPECT_EQ(Origin(t, 2), "1");
    // The table has a fixed number of rows, so the old row 250 has nowhere to go and is dropped.
    // Code that must not lose it has to check before inserting.
    EXPECT_EQ(Origin(t, 250), "249");
}

TEST(ReceiveTableMoves, InsertRow250ClearsItAndItsContentsAreLost) {
    ReceiveTable t = Numbered_Table();
    t.Grid_Insert_Row(250);
    EXPECT_EQ(Origin(t, 249), "249");
    EXPECT_EQ(Origin(t, 250), "");
}

TEST(ReceiveTableMoves, RowsOutsideTheTableChangeNothing) {
    ReceiveTable t = Numbered_Table();
    for (int bad : {0, -1, 251}) {
        t.Grid_Delete_Row(bad);
        t.Grid_Insert_Row(bad);
        t.Set_Cell(bad, 1, "x");
        // Also tries columns outside the table: -1, 251 and, in place of 0, column 11, the first
        // past the ten.
        t.Set_Cell(1, bad == 0 ? 11 : bad, "x");
        EXPECT_EQ(t.Cell(bad, 1), "");
    }
    for (int r = 1; r <= kReceiveRows; ++r)
        ASSERT_EQ(Origin(t, r), std::to_string(r));
}

class ReceiveTableFile : public ::testing::Test {
protected:
    // The assertion returns from this helper alone, so a test carries on after a failed write.
    // GoogleTest allows ASSERT macros only in functions that return void, which is why Contents
    // uses EXPECT.
    void Write(const std::string& bytes) { ASSERT_FALSE(Write_File_Atomic(path, bytes)); }
    std::string Contents() {
        std::string s;
        EXPECT_FALSE(Read_File(path, s));
        return s;
    }
    // Leaves out OnRequest and OnReq_Time, which Load fills with N and 1000, so such a row still
    // reads without a problem.
    static std::string Row_Xml(int pgn) {
        return "<row DataPage=\"0\" PGN=\"" + std::to_string(pgn) +
               "\" ID_DEV=\"0\" MultiFrame=\"N\" FastPacket=\"N\" StartByte=\"\" NByte=\"\" "
               "Delete=\"N\" Mnemonic=\"m\"/>";
    }

    // Members are built in the order declared, so the folder must come before the two paths made
    // from it. It is also destroyed last.
    test::TempDir tmp;
    const std::string dir = tmp.path(), path = dir + "/RCobDef.xml";
};

TEST_F(ReceiveTableFile, LoadMergesDataPageAndFillsDefaultsThenSaveRoundTrips) {
    Write(
        "<COBID><row DataPage=\"1\" PGN=\"0xF004\" ID_DEV=\"3\" MultiFrame=\"N\" "
        "FastPacket=\"Y\" StartByte=\"1\" NByte=\"8\" Delete=\"Y\" Mnemonic=\"a&amp;&quot;&lt;\"/>"
        "</COBID><!--SW_VERSION = 2.003-->");
    ReceiveTable t = Numbered_Table(); // loading clears what was there
    EXPECT_TRUE(t.Load(path).empty());
    // DataPage 1 adds 0x10000 to the PGN: 0xF004 becomes 0x1F004. The table has no column for the
    // page, so the merged number is the one place that keeps it.
    EXPECT_EQ(t.Cell(1, kColPGN), "0x1F004");
    EXPECT_EQ(t.Cell(1, kColOnRequest), "N");
    EXPECT_EQ(t.Cell(1, kColTime), "1000");
    EXPECT_EQ(t.Cell(1, kColMnemonic), "a&\"<");
    EXPECT_EQ(t.Cell(2, kColPGN), "");
    EXPECT_EQ(t.Cell(250, kColMnemonic), "");

    ASSERT_FALSE(t.Save(path));
    // Saving derives DataPage from the merged PGN and writes that number in full. The two
    // filled-in defaults are now written out too, and the version comment follows the root.
    EXPECT_EQ(Contents(),
              "<COBID><row DataPage=\"1\" PGN=\"0x1F004\" ID_DEV=\"3\" MultiFrame=\"N\" "
              "FastPacket=\"Y\" StartByte=\"1\" NByte=\"8\" Delete=\"Y\" OnRequest=\"N\" "
              "OnReq_Time=\"1000\" Mnemonic=\"a&amp;&quot;&lt;\"/></COBID>"
              "<!--SW_VERSION = 2.003-->");
}

TEST_F(ReceiveTableFile, SaveStopsAtTheFirstEmptyPgn) {
    ReceiveTable t;
    t.Set_Cell(1, kColPGN, "1");
    // A space and a tab count as an empty PGN. Row 3 is therefore not saved, and after reloading
    // its cell is empty.
    t.Set_Cell(2, kColPGN, " \t");
    t.Set_Cell(3, kColPGN, "3");
    EXPECT_EQ(t.Rows_To_Save().size(), 1u);
    ASSERT_FALSE(t.Save(path));
    ReceiveTable back;
    EXPECT_TRUE(back.Load(path).empty());
    EXPECT_EQ(back.Cell(1, kColPGN), "1");
    EXPECT_EQ(back.Cell(3, kColPGN), "");

    // An empty table writes an empty root.
    ASSERT_FALSE(ReceiveTable{}.Save(path));
    EXPECT_EQ(Contents(), "<COBID/><!--SW_VERSION = 2.003-->");
}

TEST_F(ReceiveTableFile, MoreThan250RowsAreReportedAndOnlyTheFirst250Kept) {
    std::string xml = "<COBID>";
    // Two rows more than fit. The problem text must give the number found, 252, so the user can
    // tell how many were left out.
    for (int i = 1; i <= 252; ++i)
        xml += Row_Xml(i);
    Write(xml + "</COBID>");
    ReceiveTable t;
    auto problems = t.Load(path);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].Describe().find("252"), std::string::npos);
    EXPECT_EQ(t.Cell(250, kColPGN), "250");
    EXPECT_EQ(t.Used_Rows(), 250);
}

TEST_F(ReceiveTableFile, ReadErrorsAreReportedAndEarlierRowsKept) {
    // The middle row lacks required attributes. Row 1 stays, and the third row must not move up
    // into row 2.
    Write("<COBID>" + Row_Xml(1) + "<row PGN=\"2\"/>" + Row_Xml(3) + "</COBID>");
    ReceiveTable t;
    auto problems = t.Load(path);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(t.Cell(1, kColPGN), "1");
    EXPECT_EQ(t.Cell(2, kColPGN), "");

    Write("<COBID><row");
    problems = t.Load(path);
    ASSERT_EQ(problems.size(), 1u);
    // Malformed XML must come with a line number. The second load also clears the row kept by the
    // first, so no old data remains.
    EXPECT_GT(problems[0].line, 0);
    EXPECT_EQ(t.Used_Rows(), 0);
}

TEST_F(ReceiveTableFile, MissingFileIsAnEmptyTableWithoutProblems) {
    // Starts from a full table to show that a missing file still clears it, rather than leaving
    // the old rows in place.
    ReceiveTable t = Numbered_Table();
    EXPECT_TRUE(t.Load(dir + "/none.xml").empty());
    EXPECT_EQ(t.Used_Rows(), 0);
}

TEST_F(ReceiveTableFile, FailedSaveLeavesTheOldFile) {
    Write("<COBID/>");
    ReceiveTable t;
    t.Set_Cell(1, kColPGN, "1");
    EXPECT_TRUE(t.Save(dir + "/missing-folder/RCobDef.xml").has_value());
    EXPECT_EQ(Contents(), "<COBID/>");
}

} // namespace
} // namespace cf
