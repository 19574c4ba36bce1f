/*
 * Checks how the receive table is written and read, above all how a row's separate data page and
 * PGN become one number. The merge is tried alone through check_PGN, then as part of whole files.
 * ReceiveEntry holds no data page, so the writer derives it from the PGN. Reading returns rows and
 * an error side by side, because a bad row ends the reading but keeps the rows before it.
 */
#include "support/TempDir.h"

#include "core/workspace/RCobDefFile.h"

#include <gtest/gtest.h>

namespace cf {

using test::TempDir;

struct CheckPgnCase {
    const char* dataPage;
    const char* pgn;
    const char* shown;
};

class CheckPgn : public ::testing::TestWithParam<CheckPgnCase> {};

TEST_P(CheckPgn, MergesTheDataPageKeepingTheNotation) {
    EXPECT_EQ(check_PGN(GetParam().dataPage, GetParam().pgn), GetParam().shown);
}

// Data page 1 adds 65536 (bit 16) unless the PGN already has it: 61444 becomes 126980, while
// 0x1F004 stays. The prefixes 0x and $ are kept; 0XF004 and xF004 are understood too but come out
// in decimal. An unreadable or negative PGN, or a data page that does not read as 1, leaves the
// text unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckPgn,
    ::testing::Values(CheckPgnCase{"1", "0xF004", "0x1F004"}, CheckPgnCase{"1", "$F004", "$1F004"},
                      CheckPgnCase{"1", "61444", "126980"}, CheckPgnCase{"1", "0XF004", "126980"},
                      CheckPgnCase{"1", "xF004", "126980"}, CheckPgnCase{"1", "0x5", "0x10005"},
                      CheckPgnCase{"1", "0x1F004", "0x1F004"},
                      CheckPgnCase{"0", "0xF004", "0xF004"}, CheckPgnCase{"2", "0xF004", "0xF004"},
                      CheckPgnCase{"1", "abc", "abc"}, CheckPgnCase{"1", "-5", "-5"},
                      CheckPgnCase{"abc", "61444", "61444"},
                      CheckPgnCase{"$1", " 61444", "126980"}));

ReceiveEntry entry(const char* pgn, const char* mnemonic = "m") {
    return ReceiveEntry{pgn, "0", "N", "Y", "1", "43", "N", "N", "1000", mnemonic};
}

TEST(RCobDefFile, ExampleIsWrittenByteForByte) {
    std::vector<ReceiveEntry> rows{
        ReceiveEntry{"0x1F805", "0", "N", "Y", "1", "43", "N", "N", "1000", "GNSS position"}};
    EXPECT_EQ(RCobDef_Bytes(rows),
              "<COBID><row DataPage=\"1\" PGN=\"0x1F805\" ID_DEV=\"0\" MultiFrame=\"N\" "
              "FastPacket=\"Y\" StartByte=\"1\" NByte=\"43\" Delete=\"N\" OnRequest=\"N\" "
              "OnReq_Time=\"1000\" Mnemonic=\"GNSS position\"/></COBID><!--SW_VERSION = 2.003-->");
    EXPECT_EQ(RCobDef_Bytes({}), "<COBID/><!--SW_VERSION = 2.003-->");
}

// A standard XML parser turns an unescaped tab or line break in an attribute into a blank, so the
// second row could come back changed if the writer did not escape them.
TEST(RCobDefFile, RoundTripKeepsEveryText) {
    std::vector<ReceiveEntry> rows{entry("0x1F004", "quote \" amp & lt < gt > apos '"),
                                   entry("61444", "tab\tline\nend ü"), entry("", ""),
                                   ReceiveEntry{" 5", "", "", "", "", "", "", "Y", "abc", ""}};
    TempDir dir;
    ASSERT_FALSE(Write_RCobDef(rows, dir / "RCobDef.xml"));
    std::string bytes = dir.read("RCobDef.xml");
    EXPECT_NE(bytes.find("DataPage=\"1\" PGN=\"0x1F004\""), std::string::npos);
    EXPECT_NE(bytes.find("DataPage=\"0\" PGN=\"61444\""), std::string::npos);
    ReceiveTableRead back = Read_RCobDef(dir / "RCobDef.xml");
    EXPECT_FALSE(back.error);
    EXPECT_EQ(back.rows, rows);
}

TEST(RCobDefFile, StoredDataPageIsMergedAndSavedAgain) {
    TempDir dir;
    std::string path = dir.write(
        "RCobDef.xml", "<COBID><row DataPage=\"1\" PGN=\"0xF805\" ID_DEV=\"3\" MultiFrame=\"N\" "
                       "FastPacket=\"Y\" StartByte=\"1\" NByte=\"43\" Delete=\"N\" "
                       "Mnemonic=\"\"/></COBID>");
    ReceiveTableRead r = Read_RCobDef(path);
    ASSERT_FALSE(r.error);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].PGN, "0x1F805");
    // The row has neither OnRequest nor OnReq_Time; both are optional and get these defaults.
    EXPECT_EQ(r.rows[0].OnRequest, "N");
    EXPECT_EQ(r.rows[0].OnReq_Time, "1000");
    // The merged PGN is saved with its bit 16 set, and reading it again with data page 1 does not
    // add the bit twice.
    EXPECT_NE(RCobDef_Bytes(r.rows).find("DataPage=\"1\" PGN=\"0x1F805\""), std::string::npos);
}

TEST(RCobDefFile, MissingFileIsAnEmptyTable) {
    TempDir dir;
    ReceiveTableRead r = Read_RCobDef(dir / "RCobDef.xml");
    EXPECT_FALSE(r.error);
    EXPECT_TRUE(r.rows.empty());
}

struct BadRowCase {
    const char* name;
    const char* file;
    size_t rowsKept;
    const char* inMessage; // empty: no error expected
};

class RCobDefBadRows : public ::testing::TestWithParam<BadRowCase> {};

TEST_P(RCobDefBadRows, ReadingStopsThereKeepingEarlierRows) {
    TempDir dir;
    std::string path = dir.write("RCobDef.xml", GetParam().file);
    ReceiveTableRead r = Read_RCobDef(path);
    EXPECT_EQ(r.rows.size(), GetParam().rowsKept);
    if (*GetParam().inMessage) {
        ASSERT_TRUE(r.error);
        EXPECT_NE(r.error->Describe().find(GetParam().inMessage), std::string::npos)
            << r.error->Describe();
        EXPECT_NE(r.error->Describe().find(path), std::string::npos);
    } else {
        EXPECT_FALSE(r.error);
    }
}

// The argument must be a string literal, as it is joined to its neighbours at compile time.
#define ROW(pgn)                                                                                   \
    "<row DataPage=\"0\" PGN=\"" pgn "\" ID_DEV=\"1\" MultiFrame=\"N\" FastPacket=\"N\" "          \
    "StartByte=\"\" NByte=\"\" Delete=\"N\" Mnemonic=\"\"/>"

// Row numbers count from 1 and include every child node of the root, so text or a comment after
// the first row is row 2, and row 3 is not reached. A file that is not well-formed gives no rows,
// even though its first row is complete. A leading comment taken as the root simply has no rows,
// which is no error.
INSTANTIATE_TEST_SUITE_P(
    Cases, RCobDefBadRows,
    ::testing::Values(
        BadRowCase{
            "MissingAttribute",
            "<COBID>" ROW("1") "<row DataPage=\"0\" PGN=\"2\" ID_DEV=\"1\"/>" ROW("3") "</COBID>",
            1, "row 2: the attribute MultiFrame is missing"},
        BadRowCase{"TextNodeInTheRoot", "<COBID>" ROW("1") "text" ROW("3") "</COBID>", 1, "row 2"},
        BadRowCase{"CommentInTheRoot", "<COBID>" ROW("1") "<!--c-->" ROW("3") "</COBID>", 1,
                   "row 2"},
        BadRowCase{"ElementNamesAreNotChecked",
                   "<X><entry DataPage=\"0\" PGN=\"1\" ID_DEV=\"1\" MultiFrame=\"N\" "
                   "FastPacket=\"N\" StartByte=\"\" NByte=\"\" Delete=\"N\" Mnemonic=\"\"/></X>",
                   1, ""},
        BadRowCase{"LeadingCommentIsTheRoot", "<!--c--><COBID>" ROW("1") "</COBID>", 0, ""},
        BadRowCase{"NotWellFormed", "<COBID>" ROW("1"), 0, "not well-formed"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace cf
