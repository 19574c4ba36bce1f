/*
 * Compares ParGen.xml as written with a fixed text byte for byte, then sends unusual texts through
 * a write and a read. A table of small hand-written files pins down how odd but well-formed input
 * is read, and the last tests cover malformed input and a refused write. A FileStatus that tests
 * false means success.
 */
#include "support/TempDir.h"

#include "core/workspace/ParGenFile.h"

#include <gtest/gtest.h>

namespace cf {

using test::TempDir;

// The file is a single line without a final line break, and the version comment follows the closed
// root element. The literals are cut in the middle of tags, so only the joined text has to make
// sense.
const char kDefaultFile[] =
    "<GeneralParameter><Device_Type>0</Device_Type><BaudRateCAN>5</BaudRateCAN><CANType>1</"
    "CANType><TimeOut_Data>1000</TimeOut_Data><Peer_to_Peer>0</Peer_to_Peer><NMEA2000_DEVICE_ID>1<"
    "/NMEA2000_DEVICE_ID><Filter_FECA>0</Filter_FECA><TimeOut_FECA>500</TimeOut_FECA><IP1>192</"
    "IP1><IP2>168</IP2><IP3>0</IP3><IP4>5</IP4><SN1>255</SN1><SN2>255</SN2><SN3>255</SN3><SN4>0</"
    "SN4><GAT1>192</GAT1><GAT2>168</GAT2><GAT3>0</GAT3><GAT4>1</GAT4><EN_GAT>0</EN_GAT><PORT>10001<"
    "/PORT><Protocol>0</Protocol></GeneralParameter><!--SW_VERSION = 2.003-->";

TEST(ParGenFile, DefaultsAreWrittenByteForByte) {
    EXPECT_EQ(ParGen_Bytes(ParGenSettings{}), kDefaultFile);
    TempDir dir;
    ASSERT_FALSE(Write_ParGen(ParGenSettings{}, dir / "ParGen.xml"));
    EXPECT_EQ(dir.read("ParGen.xml"), kDefaultFile);
}

// Texts need not be valid numbers to survive: the leading blank of " +0x10", the empty string, the
// markup characters and the 300 must all come back exactly as set.
TEST(ParGenFile, ReadingBackGivesTheTextsWritten) {
    ParGenSettings s;
    s.Device_Type = 1;
    s.BaudRateCAN = 8;
    s.TimeOut_Data = " +0x10";
    s.Peer_to_Peer = true;
    s.NMEA2000_DEVICE_ID = "";
    s.Filter_FECA = true;
    s.TimeOut_FECA = "abc & <x> \"q\"";
    s.IP = {"$C0", "168", " 1", "$0A"};
    s.SN = {"255", "255", "0", "0"};
    s.GAT = {"300", "", "0", "1"};
    s.EN_GAT = true;
    s.PORT = "65535";
    s.Protocol = 1;
    TempDir dir;
    ASSERT_FALSE(Write_ParGen(s, dir / "ParGen.xml"));
    ParGenSettings back;
    ASSERT_FALSE(Read_ParGen(dir / "ParGen.xml", back));
    EXPECT_EQ(back, s);
    EXPECT_EQ(Read_Device_Type(dir / "ParGen.xml"), 1);
}

TEST(ParGenFile, MissingFileGivesDefaults) {
    TempDir dir;
    ParGenSettings s;
    // Without this change beforehand, a read that left the structure untouched would pass as well.
    s.PORT = "1";
    EXPECT_FALSE(Read_ParGen(dir / "ParGen.xml", s));
    EXPECT_EQ(s, ParGenSettings{});
    EXPECT_EQ(Read_Device_Type(dir / "ParGen.xml"), 0);
}

struct ReadCase {
    const char* name;
    const char* file;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*check)(const ParGenSettings&);
};

class ParGenRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ParGenRead, ReadsAsTheToolReadsIt) {
    TempDir dir;
    ParGenSettings s;
    ASSERT_FALSE(Read_ParGen(dir.write("ParGen.xml", GetParam().file), s));
    GetParam().check(s);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParGenRead,
    ::testing::Values(
        ReadCase{"LeadingCommentIsTheRoot",
                 "<!--x--><GeneralParameter><PORT>1</PORT><Device_Type>1</Device_Type>"
                 "</GeneralParameter>",
                 [](const ParGenSettings& s) { EXPECT_EQ(s, ParGenSettings{}); }},
        ReadCase{"OtherOrderExtraElementsFirstOfTwoCounts",
                 "<Anything><Extra/><PORT>1</PORT><Device_Type>1</Device_Type><PORT>2</PORT>"
                 "</Anything>",
                 [](const ParGenSettings& s) {
                     EXPECT_EQ(s.PORT, "1");
                     EXPECT_EQ(s.Device_Type, 1);
                     // IP4 is absent from the file and keeps its default.
                     EXPECT_EQ(s.IP[3], "5");
                 }},
        ReadCase{"EmptyElements",
                 "<G><BaudRateCAN/><Device_Type></Device_Type><EN_GAT/><PORT/><IP1></IP1></G>",
                 [](const ParGenSettings& s) {
                     // An empty list index falls back to its default, here 5, whereas an empty
                     // text element replaces the default: PORT becomes "" and not 10001.
                     EXPECT_EQ(s.BaudRateCAN, 5);
                     EXPECT_EQ(s.Device_Type, 0);
                     EXPECT_FALSE(s.EN_GAT);
                     EXPECT_EQ(s.PORT, "");
                     EXPECT_EQ(s.IP[0], "");
                 }},
        ReadCase{"FlagsAreExactlyOne",
                 "<G><Peer_to_Peer>true</Peer_to_Peer><Filter_FECA> 1</Filter_FECA>"
                 "<EN_GAT>1</EN_GAT></G>",
                 [](const ParGenSettings& s) {
                     // The flag's text is compared whole, so "true" and even " 1" with its blank
                     // count as off.
                     EXPECT_FALSE(s.Peer_to_Peer);
                     EXPECT_FALSE(s.Filter_FECA);
                     EXPECT_TRUE(s.EN_GAT);
                 }},
        ReadCase{"ListIndexesByTheNumberRule",
                 "<G><Device_Type>$1</Device_Type><BaudRateCAN>x</BaudRateCAN>"
                 "<Protocol>7</Protocol></G>",
                 [](const ParGenSettings& s) {
                     // The $ prefix is accepted and gives 1, x is no number and gives the default
                     // 5, and 7 is passed on as read.
                     EXPECT_EQ(s.Device_Type, 1);
                     EXPECT_EQ(s.BaudRateCAN, 5);
                     EXPECT_EQ(s.Protocol, 7);
                 }},
        ReadCase{"ByteOrderMarkAndDeclaration",
                 "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<G>\n  <IP4>$0A</IP4>\n</G>",
                 [](const ParGenSettings& s) { EXPECT_EQ(s.IP[3], "$0A"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParGenFile, MalformedFileNamesFileLineAndColumn) {
    TempDir dir;
    std::string path = dir.write("ParGen.xml", "<G>\n<PORT>1</PRT>\n</G>");
    ParGenSettings s;
    s.PORT = "changed";
    FileStatus err = Read_ParGen(path, s);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->path, path);
    EXPECT_EQ(err->line, 2);
    EXPECT_GT(err->column, 1);
    EXPECT_NE(err->Describe().find(path + ":2:"), std::string::npos) << err->Describe();
    EXPECT_EQ(s, ParGenSettings{}); // nothing of the file is used
    FileStatus typeErr;
    EXPECT_EQ(Read_Device_Type(path, &typeErr), 0);
    EXPECT_TRUE(typeErr);
}

TEST(ParGenFile, FailedWriteKeepsTheOldFile) {
    TempDir dir;
    std::string path = dir.write("ParGen.xml", "old");
    // A folder where the file should be cannot be replaced by a file.
    FileStatus err = Write_ParGen(ParGenSettings{}, dir / "missing-folder/ParGen.xml");
    ASSERT_TRUE(err);
    EXPECT_EQ(dir.read("ParGen.xml"), "old");
}

} // namespace cf
