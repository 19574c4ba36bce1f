// Reading bus log lines of every format, and NMEA 2000 identifiers.

#include "core/buslog/BusLog.h"
#include "core/workspace/TempDir.h"

#include <gtest/gtest.h>
#include <vector>

namespace cf {
namespace {

struct LineCase {
    const char* line;
    uint32_t id;
    int length;     // -1: no frame
    int64_t timeUs; // -1: no time
    LogSkip skip;
};

TEST(BusLogLine, FramesOfEveryFormat) {
    const LineCase cases[] = {
        // candump -l / -L
        {"(1436509052.249713) can0 09F80103#A0B1C2D3E4F50617", 0x09F80103, 8, 1436509052249713, {}},
        {"(1436509052.249713) can0 09F80103#", 0x09F80103, 0, 1436509052249713, {}},
        {"(1.5) vcan0 18EA0301#14.F0.01\r", 0x18EA0301, 3, 1500000, {}},
        {"can0 09F80103#a0b1", 0x09F80103, 2, -1, {}},
        // candump's screen form, with and without a time, with -x and -a columns
        {"  can0  09F80103   [8]  A0 B1 C2 D3 E4 F5 06 17", 0x09F80103, 8, -1, {}},
        {" (1436509052.249713)  can0  09F80103   [3]  A0 B1 C2",
         0x09F80103,
         3,
         1436509052249713,
         {}},
        {"  can0  TX - -  09F80103   [2]  A0 B1", 0x09F80103, 2, -1, {}},
        {"  can0  09F80103   [2]  41 42   'AB'", 0x09F80103, 2, -1, {}},
        // gateway RAW
        {"17:33:21.107 R 09F80103 A0 B1 C2", 0x09F80103, 3, 63201107000, {}},
        {"17:33:21.107 T 9F80103", 0x09F80103, 0, 63201107000, {}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        LogLine l = Parse_Log_Line(c.line);
        ASSERT_TRUE(l.isFrame) << Log_Skip_Text(l.skip);
        EXPECT_EQ(l.frame.id, c.id);
        EXPECT_EQ(l.frame.length, c.length);
        EXPECT_EQ(l.frame.hasTime, c.timeUs >= 0);
        if (c.timeUs >= 0) EXPECT_EQ(l.frame.timeUs, c.timeUs);
    }
    LogLine l = Parse_Log_Line("(0.000001) can0 09F80103#A0B1C2D3E4F50617");
    EXPECT_EQ(l.frame.data,
              (std::array<uint8_t, 8>{0xA0, 0xB1, 0xC2, 0xD3, 0xE4, 0xF5, 0x06, 0x17}));
    EXPECT_TRUE(Parse_Log_Line("00:00:00.5 R 09F80103").frame.timeOfDay);
}

TEST(BusLogLine, WhatIsSkippedAndWhy) {
    const std::pair<std::string, LogSkip> cases[] = {
        {"", LogSkip::EmptyLine},
        {" \t \r", LogSkip::EmptyLine},
        {"hello world", LogSkip::NotAFrame},
        {"(abc) can0 09F80103#11", LogSkip::NotAFrame},
        {"can0 0009F80103#11", LogSkip::NotAFrame},
        {"can0 09F8010#11", LogSkip::NotAFrame},
        {"25:00:00.000 R 09F80103", LogSkip::NotAFrame},
        {"17:33:21.107 X 09F80103 11", LogSkip::NotAFrame},
        {"  can0  09F80103   [x]  11", LogSkip::NotAFrame},
        {"can0 123#1122", LogSkip::StandardId},
        {"  can0  123   [2]  11 22", LogSkip::StandardId},
        {"17:33:21.107 R 1FF 11", LogSkip::StandardId},
        {"(1.0) can0 20000080#0000000000000000", LogSkip::ErrorFrame},
        {"can0 09F80103#R", LogSkip::RemoteRequest},
        {"  can0  09F80103   [0]  remote request", LogSkip::RemoteRequest},
        {"  can0  09F80103   [8]  remote request", LogSkip::RemoteRequest},
        {"can0 09F80103##1001122", LogSkip::CanFd},
        {"  can0  09F80103  [08]  11 22 33 44 55 66 77 88", LogSkip::CanFd},
        {"can0 09F80103#11223", LogSkip::BadData},
        {"can0 09F80103#112233445566778899", LogSkip::BadData},
        {"can0 09F80103#11ZZ", LogSkip::BadData},
        {"  can0  09F80103   [3]  11 22", LogSkip::BadData},
        {"  can0  09F80103   [9]  11", LogSkip::BadData},
        {"17:33:21.107 R 09F80103 11 2", LogSkip::BadData},
        {"17:33:21.107 R 09F80103 1 2 3 4 5 6 7 8 9", LogSkip::BadData},
        {std::string(kMaxLogLine + 1, 'x'), LogSkip::LineTooLong},
        {std::string("\0\xff\xfe(", 4), LogSkip::NotAFrame},
    };
    for (const auto& [line, why] : cases) {
        SCOPED_TRACE(line.substr(0, 60));
        LogLine l = Parse_Log_Line(line);
        EXPECT_FALSE(l.isFrame);
        EXPECT_EQ(l.skip, why) << Log_Skip_Text(l.skip);
    }
}

TEST(N2kIdentifier, FieldsAndPgn) {
    struct Case {
        uint32_t id;
        uint8_t priority, source, destination;
        bool pdu1, edp;
        uint32_t pgn;
    } const cases[] = {
        {0x09F80103, 2, 3, 255, false, false, 129025}, // PDU2: the specific is in the PGN
        {0x18EA0301, 6, 1, 3, true, false, 59904},     // PDU1: the specific is the destination
        {0x18EEFF03, 6, 3, 255, true, false, 60928},   // PDU1 to everybody
        {0x1CECFF05, 7, 5, 255, true, false, 60416},   // ISO transport connection management
        {0x0DF01403, 3, 3, 255, false, false, 126996},
        {0x00EFFF00, 0, 0, 255, true, false, 61184},    // last PDU1 format, data page 0
        {0x00F00000, 0, 0, 255, false, false, 61440},   // first PDU2 format
        {0x03FFFFFF, 0, 255, 255, false, true, 131071}, // extended data page: not NMEA 2000
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        N2kId n = Decode_N2k_Id(c.id);
        EXPECT_EQ(n.priority, c.priority);
        EXPECT_EQ(n.source, c.source);
        EXPECT_EQ(n.destination, c.destination);
        EXPECT_EQ(n.pdu1, c.pdu1);
        EXPECT_EQ(n.extendedDataPage, c.edp);
        EXPECT_EQ(n.pgn, c.pgn);
        EXPECT_EQ(n.dataPage, c.pgn >> 16);
    }
}

struct Line {
    std::string text;
    uint64_t number;
};

std::vector<Line> ReadLines(const std::string& path, FileStatus* status = nullptr) {
    std::vector<Line> out;
    FileStatus st = For_Each_Log_Line(path, [&out](std::string_view l, uint64_t n) {
        out.push_back({std::string(l), n});
    });
    if (status) *status = st;
    return out;
}

TEST(BusLogFile, LinesAcrossChunksLongLinesAndEnds) {
    test::TempDir dir;
    // Lines that cross the reader's 64 KiB pieces, a line far too long in the middle, CRLF ends
    // and a last line without its end.
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "(1.000000) can0 09F80103#A0B1C2D3E4F50617\r\n";
    text += std::string(200000, 'z') + "\n";
    text += "after\nlast";
    std::vector<Line> lines = ReadLines(dir.write("a.log", text));
    ASSERT_EQ(lines.size(), 3003u);
    EXPECT_EQ(lines[2999].number, 3000u);
    EXPECT_EQ(Parse_Log_Line(lines[2999].text).frame.id, 0x09F80103u);
    EXPECT_EQ(Parse_Log_Line(lines[3000].text).skip, LogSkip::LineTooLong);
    EXPECT_EQ(lines[3001].text, "after");
    EXPECT_EQ(lines[3001].number, 3002u);
    EXPECT_EQ(lines[3002].text, "last");

    FileStatus st;
    EXPECT_TRUE(ReadLines(dir / "missing.log", &st).empty());
    ASSERT_TRUE(st);
    EXPECT_NE(st->describe().find("missing.log"), std::string::npos);
    ReadLines(dir.path(), &st); // a folder
    EXPECT_TRUE(st);
    EXPECT_TRUE(ReadLines(dir.write("empty.log", "")).empty());
}

} // namespace
} // namespace cf
