// Reading bus log lines of every format, and NMEA 2000 identifiers.

#include "core/buslog/BusLog.h"
#include "core/fs/FileReader.h"
#include "support/TempDir.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

namespace cf {
namespace {

// Hands literal log lines to Parse_Log_Line and compares the frame, whole message or skip reason
// that comes back with what a table row expects. The first two tests loop over tables of their
// own, while the tests of single formats build Expect rows with F, M and S and pass them to
// CheckLines. A further test holds the parser against detail::Parse_Log_Line_General, and another
// takes identifiers apart with Decode_N2k_Id. The last one writes files into a temporary folder
// and reads them back through For_Each_Log_Line by way of ReadLines. The tests share no state, so
// they can run in any order.
struct LineCase {
    const char* line;
    uint32_t id;
    int length;     // -1: no frame
    int64_t timeUs; // -1: no time
    LogSkip skip;
};

// Times are expected in microseconds whatever the log writes: (1.5) becomes 1500000, and the clock
// time 17:33:21.107 becomes 17*3600 + 33*60 + 21 = 63201 seconds, so 63201107000.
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
        // A row that is not read as a frame ends the test here, since the frame fields compared
        // below would mean nothing. The reason for the skip is printed with the failure.
        ASSERT_TRUE(l.isFrame) << Log_Skip_Text(l.skip);
        EXPECT_EQ(l.frame.id, c.id);
        EXPECT_EQ(l.frame.length, c.length);
        // Zero counts as a real time, so the test is for >= 0 and -1 alone stands for a line
        // without one.
        EXPECT_EQ(l.frame.hasTime, c.timeUs >= 0);
        if (c.timeUs >= 0) EXPECT_EQ(l.frame.timeUs, c.timeUs);
    }
    // The table compares lengths but not contents, so the bytes and their order are checked once
    // here.
    LogLine l = Parse_Log_Line("(0.000001) can0 09F80103#A0B1C2D3E4F50617");
    EXPECT_EQ(l.frame.data,
              (std::array<uint8_t, 8>{0xA0, 0xB1, 0xC2, 0xD3, 0xE4, 0xF5, 0x06, 0x17}));
    // A clock time carries no date. The timeOfDay flag tells it from a time counted from an epoch,
    // which the number in timeUs alone could not do.
    EXPECT_TRUE(Parse_Log_Line("00:00:00.5 R 09F80103").frame.timeOfDay);
}

TEST(BusLogLine, WhatIsSkippedAndWhy) {
    // The lines are std::string rather than const char* because the last row holds a zero byte, at
    // which a C string would end. That row gives its length of 4 for the same reason. The row
    // before it is one character over kMaxLogLine, the shortest line that must be refused for its
    // length.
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
        // Cut to 60 characters so that a failure does not print the whole of the over-long row.
        SCOPED_TRACE(line.substr(0, 60));
        LogLine l = Parse_Log_Line(line);
        EXPECT_FALSE(l.isFrame);
        EXPECT_EQ(l.skip, why) << Log_Skip_Text(l.skip);
    }
}

// What one line of a log gives: a frame, a whole message or a skip.
struct Expect {
    std::string line;
    // Decides which fields CheckLines looks at: skip is compared for Skip rows alone, and the
    // three address fields below for Message rows alone.
    enum Kind { Frame, Message, Skip } kind;
    uint32_t id = 0; // the frame's identifier, or the message's PGN
    int length = 0;
    int64_t timeUs = -1; // -1: no time
    LogSkip skip = LogSkip::NotAFrame;
    // -1 is free to mean "not checked" because a source or destination is 0 to 255 and a priority
    // 0 to 7.
    int source = -1, destination = -1, priority = -1; // messages; -1: not checked
};

// The fields left out of the braces take their defaults from Expect. Leaving out timeUs is itself
// an expectation: CheckLines then wants hasTime to be false.
Expect F(std::string line, uint32_t id, int length, int64_t timeUs = -1) {
    return {std::move(line), Expect::Frame, id, length, timeUs};
}
// timeUs has no default here, so a message row has to state its time. Source, destination and
// priority may be left out from the right, and are then not compared.
Expect M(std::string line, uint32_t pgn, int length, int64_t timeUs, int source = -1,
         int destination = -1, int priority = -1) {
    // The values follow the order of the fields in Expect, and the empty braces fill the place of
    // skip between timeUs and source. A field added or moved there has to be matched here.
    return {std::move(line), Expect::Message, pgn,     length, timeUs, {},
            source,          destination,     priority};
}
Expect S(std::string line, LogSkip why) {
    return {std::move(line), Expect::Skip, 0, 0, -1, why};
}

// Returns void because the ASSERT macros need that. A failed ASSERT leaves this function, so the
// remaining rows of the same call are not checked, while a failed EXPECT lets them run.
void CheckLines(const std::vector<Expect>& cases) {
    for (const Expect& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 80));
        const LogLine l = Parse_Log_Line(c.line);
        switch (c.kind) {
        case Expect::Frame:
            ASSERT_TRUE(l.isFrame) << Log_Skip_Text(l.skip);
            EXPECT_EQ(l.frame.id, c.id);
            EXPECT_EQ(l.frame.length, c.length);
            EXPECT_EQ(l.frame.hasTime, c.timeUs >= 0);
            if (c.timeUs >= 0) EXPECT_EQ(l.frame.timeUs, c.timeUs);
            break;
        case Expect::Message:
            ASSERT_TRUE(l.isMessage) << Log_Skip_Text(l.skip);
            // A line gives a frame or a message, not both, so a caller may test the two flags in
            // either order.
            EXPECT_FALSE(l.isFrame);
            EXPECT_EQ(l.message.pgn, c.id);
            EXPECT_EQ(l.message.length, c.length);
            EXPECT_EQ(l.message.hasTime, c.timeUs >= 0);
            if (c.timeUs >= 0) EXPECT_EQ(l.message.timeUs, c.timeUs);
            if (c.source >= 0) EXPECT_EQ(l.message.source, c.source);
            if (c.destination >= 0) EXPECT_EQ(l.message.destination, c.destination);
            if (c.priority >= 0) EXPECT_EQ(l.message.priority, c.priority);
            break;
        case Expect::Skip:
            // A skipped line must have neither flag set, otherwise a caller would go on to use a
            // frame or message that was not read.
            EXPECT_FALSE(l.isFrame || l.isMessage);
            EXPECT_EQ(l.skip, c.skip) << Log_Skip_Text(l.skip);
            break;
        }
    }
}

// candump -l lines are read by a quick path; every line near its shape reads as the general
// reading has it, frames and skips alike.
TEST(BusLogLine, QuickCandumpPathAgreesWithTheGeneralReading) {
    // No expected values stand here, as the general reading is the reference. The rows vary one
    // detail at a time around the shape candump -l writes: spacing, digits of the time, length of
    // the identifier, separators and data. A new shortcut in the quick path needs its near misses
    // added here.
    const char* lines[] = {
        "(1436509052.249713) can0 09F80103#A0B1C2D3E4F50617",
        "(1436509052.249713) can0 09F80103#A0B1C2D3E4F50617\r",
        "  (1436509052.249713) can0 09F80103#A0B1C2D3E4F50617  ",
        "(1436509052) can0 09F80103#A0",
        "(0.1) can0 09F80103#",
        "(1.) can0 09F80103#A0",
        "(.5) can0 09F80103#A0",
        "(1.1234567890) can0 09F80103#A0",
        "(1234567890123.1) can0 09F80103#A0",
        "(1.5)  can0 09F80103#A0",
        "(1.5) can0  09F80103#A0",
        "(1.5)\tcan0 09F80103#A0",
        "(1.5) can0 09f80103#a0b1",
        "(1.5) can0 9F80103#A0",
        "(1.5) can0 123#A0",
        "(1.5) can0 3FFFFFFF#A0",
        "(1.5) can0 29F80103#A0",
        "(1.5) can0 09F80103#A0.B1.C2",
        "(1.5) can0 09F80103#R",
        "(1.5) can0 09F80103##1A0B1",
        "(1.5) can0 09F80103#A0B",
        "(1.5) can0 09F80103#A0B1C2D3E4F50617FF",
        "(1.5) can0 09F80103#A0 R",
        "(1.5) can0 09F80103#G0",
        "(1.5) can0 <0x09f80103> [1] a0",
        "(1.5) can0 09F80103 [2] A0 B1",
        "(1.5) a#b 09F80103#A0",
        "(1) -a-b,c 09F80103#A0",
        "(1.5x) can0 09F80103#A0",
        "(1.5) can0",
        "(",
        "()",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const LogLine quick = Parse_Log_Line(line);
        const LogLine general = detail::Parse_Log_Line_General(line);
        // Must hold before the branch below, which looks at quick.isFrame alone and takes it for
        // both results.
        ASSERT_EQ(quick.isFrame, general.isFrame);
        if (quick.isFrame) {
            EXPECT_EQ(quick.frame.id, general.frame.id);
            EXPECT_EQ(quick.frame.length, general.frame.length);
            EXPECT_EQ(quick.frame.data, general.frame.data);
            EXPECT_EQ(quick.frame.timeUs, general.frame.timeUs);
        } else {
            EXPECT_EQ(quick.skip, general.skip);
        }
    }
}

// Times are seconds, so 0.015000 is 15000 microseconds. The x after the identifier marks 29 bits,
// not the number of digits: 1x is a frame, while 123 without it is a StandardId. 3FFFFFFFx is
// above the 29-bit limit of 1FFFFFFF and is no frame at all. Text after the announced bytes, such
// as "Length = ...", does not spoil the line.
TEST(BusLogLine, VectorAsc) {
    CheckLines({
        F("   0.015000 1  9F80103x        Rx   d 8 A0 B1 C2 D3 E4 F5 06 17  Length = 280000 "
          "BitCount = 144 ID = 167248131x",
          0x09F80103, 8, 15000),
        F("2.5 2 18EEFF01x Tx d 3 05 A0 BE", 0x18EEFF01, 3, 2500000),
        F("0.1 1 1x Rx d 0", 0x1, 0, 100000), // a 29-bit identifier of small value
        S("date Wed Nov 24 10:42:04.388 am 2011", LogSkip::Header),
        S("base hex  timestamps absolute", LogSkip::Header),
        S("internal events logged", LogSkip::Header),
        S("// version 9.0.0", LogSkip::Header),
        S("Begin Triggerblock Wed Nov 24 10:42:04.388 am 2011", LogSkip::Header),
        S("   0.000000 Start of measurement", LogSkip::Header),
        S("End TriggerBlock", LogSkip::Header),
        S("   0.020000 1  123             Rx   d 2 11 22", LogSkip::StandardId),
        S("   0.030000 1  ErrorFrame", LogSkip::ErrorFrame),
        S("   0.040000 1  9F80103x        Rx   r", LogSkip::RemoteRequest),
        S("   0.050000 CANFD   1 Rx   9F80103x  1 0 8  8 A0 B1 C2 D3 E4 F5 06 17", LogSkip::CanFd),
        S("   0.060000 1  9F80103x        Rx   d 9 A0", LogSkip::BadData),
        S("   0.070000 1  9F80103x        Rx   d 8 A0 B1", LogSkip::BadData),
        S("   0.080000 1  Statistic: D 0 R 0 XD 0 XR 0 E 0 O 0 B 0.00%", LogSkip::NotAFrame),
        S("   0.090000 1  3FFFFFFFx       Rx   d 0", LogSkip::NotAFrame),
        S("   0.100000 1  9F80103x        Xx   d 0", LogSkip::NotAFrame),
    });
}

// Offsets are milliseconds here, so 1059.9 becomes 1059900 microseconds and 0.001 becomes 1. The
// width of the identifier tells its kind: 00000123 with eight digits is a 29-bit frame of value
// 0x123, 0123 with four is a StandardId, and seven digits fit neither.
TEST(BusLogLine, PcanViewTrace) {
    CheckLines({
        // 1.1, and 1.0 without the type column
        F("     1)      1059.9  Rx     09F80103  8  A0 B1 C2 D3 E4 F5 06 17", 0x09F80103, 8,
          1059900),
        F("    12)      1062  09F80103  2  A0 B1", 0x09F80103, 2, 1062000),
        // 2.0 (no bus, no reserved column) and 2.1
        F("      1      1059.900 DT 09F80103 Rx 8 A0 B1 C2 D3 E4 F5 06 17", 0x09F80103, 8, 1059900),
        F("      1      1059.905 DT 1 09F80103 Rx - 3    A0 B1 C2", 0x09F80103, 3, 1059905),
        F("      2         0.001 DT 2 00000123 Tx - 0", 0x123, 0, 1),
        S(";$FILEVERSION=2.1", LogSkip::Header),
        S(";---+--   ----+----  --+--  ----+---  +  -+ -- -- -- -- -- -- --", LogSkip::Header),
        S("     2)      1060.1  Rx         0123  2  11 22", LogSkip::StandardId),
        S("      2      1060.100 DT 1 0123 Rx - 2    11 22", LogSkip::StandardId),
        S("     3)      1061.0  Error  00000000  4  00 00 08 00", LogSkip::ErrorFrame),
        S("     4)      1062.0  Warng  FFFFFFFF  4  00 00 00 04  BUSHEAVY", LogSkip::NotAFrame),
        S("     5)      1063.0  Rx     09F80103  4  RTR", LogSkip::RemoteRequest),
        S("      6      1063.000 RR 1 09F80103 Rx - 4", LogSkip::RemoteRequest),
        S("      7      1064.000 FD 1 09F80103 Rx - 12 00 11 22 33 44 55 66 77 88 99 AA BB",
          LogSkip::CanFd),
        S("      8      1065.000 ER 1 - Rx - 5 00 00 00 00 00", LogSkip::ErrorFrame),
        S("      9      1066.000 ST 1 - Rx - 4 00 00 00 08", LogSkip::NotAFrame),
        S("     10      1067.000 DT 1 09F80103 Rx - 9 00 11 22 33 44 55 66 77 88",
          LogSkip::BadData),
        S("     11)      1068.0  Rx     09F80103  3  A0 B1", LogSkip::BadData),
        S("     12)      1069.0  Rx     9F80103  1  A0", LogSkip::NotAFrame), // 7 digits
    });
}

// The time is already in whole microseconds and is taken as it stands, so 1.5 is refused. The
// Extended column decides the kind of identifier: 00000123 with false is a StandardId in spite of
// its eight digits. Empty cells after the announced bytes are accepted, but a filled one is
// BadData, as with LEN 2 followed by A0,B1,C2.
TEST(BusLogLine, SavvyCanCsv) {
    CheckLines({
        F("166064000,09F80103,true,Rx,0,8,A0,B1,C2,D3,E4,F5,06,17,", 0x09F80103, 8, 166064000),
        F("166064000,0x09F80103,True,Tx,1,2,A0,B1", 0x09F80103, 2, 166064000),
        F("5,09F80103,true,0,3,A0,B1,C2,,,,,,", 0x09F80103, 3, 5), // no direction column
        S("Time Stamp,ID,Extended,Dir,Bus,LEN,D1,D2,D3,D4,D5,D6,D7,D8", LogSkip::Header),
        S("166064000,00000123,false,Rx,0,2,11,22,", LogSkip::StandardId),
        S("166064000,09F80103,true,Rx,0,12,00,11,22,33,44,55,66,77,88,99,AA,BB,", LogSkip::CanFd),
        S("166064000,09F80103,true,Rx,0,8,A0,B1,", LogSkip::BadData),
        S("166064000,09F80103,true,Rx,0,2,A0,ZZ,", LogSkip::BadData),
        S("166064000,09F80103,true,Rx,0,2,A0,B1,C2", LogSkip::BadData),
        S("166064000,09F80103,maybe,Rx,0,2,A0,B1,", LogSkip::NotAFrame),
        S("1.5,09F80103,true,Rx,0,2,A0,B1,", LogSkip::NotAFrame),
        S("166064000,3FFFFFFF,true,Rx,0,0,", LogSkip::NotAFrame),
    });
}

// ",00,01,02,..." for `n` bytes.
std::string CommaBytes(int n) {
    // The comma comes first in each group, so the result can be put straight after the length
    // field, and zero bytes give an empty string.
    std::string s;
    for (int i = 0; i < n; ++i) {
        // Room for the comma, two digits and the closing zero.
        char b[4];
        // The mask keeps the value to two digits, starting again at 00 after 255. Without it, 256
        // would print as ",100" and be cut to ",10" by the size of the buffer.
        std::snprintf(b, sizeof b, ",%02x", i & 0xFF);
        s += b;
    }
    return s;
}

// 1785 bytes is the most an ISO transport message carries, 255 packets of 7 bytes, so a stated
// length of 2000 is BadData. Fields out of range (month 13, priority 9, source 256) make the line
// no frame, while PGN 200000, above the largest of 131071, has a reason of its own: NotNmea2000.
TEST(BusLogLine, CanboatPlain) {
    // Microseconds since 1970 in UTC, so the result must not depend on the time zone of the
    // machine. The row without a fraction expects 388000 less.
    const int64_t t = 1322174524388000; // 2011-11-24 22:42:04.388
    CheckLines({
        M("2011-11-24-22:42:04.388,2,127251,36,255,8,7d,0b,7d,02,00,ff,ff,ff", 127251, 8, t, 36,
          255, 2),
        M("2011-11-24T22:42:04.388Z,6,59904,1,3,3,14,f0,01", 59904, 3, t, 1, 3, 6),
        M("2011-11-24-22:42:04.388,3,129029,3,255,47" + CommaBytes(47), 129029, 47, t),
        M("2011-11-24-22:42:04.388,6,126996,5,255,1785" + CommaBytes(1785), 126996, 1785, t),
        M("2011-11-24-22:42:04,2,130306,10,255,0", 130306, 0, t - 388000),
        S("2011-11-24-22:42:04.388,2,127251,36,255,3,7d,0b", LogSkip::BadData),
        S("2011-11-24-22:42:04.388,2,127251,36,255,2,7d,0b,7d", LogSkip::BadData),
        S("2011-11-24-22:42:04.388,2,127251,36,255,2,7d,zz", LogSkip::BadData),
        S("2011-11-24-22:42:04.388,2,127251,36,255,2000,7d", LogSkip::BadData),
        S("2011-13-24-22:42:04.388,2,127251,36,255,1,7d", LogSkip::NotAFrame),
        S("2011-11-24-22:42:04.388,9,127251,36,255,1,7d", LogSkip::NotAFrame),
        S("2011-11-24-22:42:04.388,2,127251,256,255,1,7d", LogSkip::NotAFrame),
        S("2011-11-24-22:42:04.388,2,200000,36,255,1,7d", LogSkip::NotNmea2000),
        S("2011-11-24-22:42:04.388,2,127251", LogSkip::NotAFrame),
    });
}

// The second word packs source, destination and priority: 23FF7 is source 0x23, destination 0xFF
// and priority 7. In 0EA03 the low byte is an address, not part of the PGN, so 0x0EA00 = 59904 is
// expected. The A000000 row has a time of 0 and must still report that it has one.
TEST(BusLogLine, ActisenseAscii) {
    const int64_t t = 63201107000; // 17:33:21.107
    CheckLines({
        M("A173321.107 23FF7 1F513 012F3070002F30709F", 128275, 9, t, 0x23, 255, 7),
        M("A173321.107 01036 0EA03 14F001", 59904, 3, t, 1, 3, 6), // PDU1: the PGN ends in 00
        M("A000000 05FF2 1F112", 127250, 0, 0),
        S("A173321.107 23FF7 1F513 012", LogSkip::BadData),
        S("A173321.107 23FF7 1F513 01 02", LogSkip::BadData),
        S("A173321.107 23FF7 1F513 01ZZ", LogSkip::BadData),
        S("A173321.107 23FF9 1F513 01", LogSkip::NotAFrame), // priority 9
        S("A256000.000 23FF7 1F513 01", LogSkip::NotAFrame),
        S("A173321.107 23FF 1F513 01", LogSkip::NotAFrame),
        S("A173321.107 23FF7 3F513 01", LogSkip::NotNmea2000),
    });
}

// The length comes from the Base64 text: 12 characters with one padding sign give 4*3/2 bits'
// worth of groups, that is 9 - 1 = 8 bytes. Seven characters without padding give 5, and a lone
// character is BadData since its 6 bits do not fill a byte.
TEST(BusLogLine, IKonvert) {
    CheckLines({
        M("!PDGY,127250,2,3,255,481.734,2C20AAAAAAE=", 127250, 8, 481734000, 3, 255, 2),
        M("!PDGY,129029,3,3,255,0.5,AAECAwQFBgcICQoLDA0ODxAREhM=", 129029, 20, 500000, 3),
        M("!PDGY,59904,6,1,3,1.000,FPAB*3C", 59904, 3, 1000000, 1, 3, 6), // with a checksum
        M("!PDGY,126208,3,1,5,2,AQIDBAU", 126208, 5, 2000000),            // no padding
        S("$PDGY,000000,4,,5,482,1,0", LogSkip::NotAFrame),               // the gateway's status
        S("!PDGY,126208,5,AQIDBA==", LogSkip::NotAFrame),                 // a message it is to send
        S("!PDGY,127250,2,3,255,481.734,2C2#AAAAAAE=", LogSkip::BadData),
        S("!PDGY,127250,2,3,255,481.734,A", LogSkip::BadData),
        S("!PDGY,127250,2,3,255,481.734,AAAA,AAAA", LogSkip::NotAFrame),
        S("!PDGY,127250,8,3,255,481.734,AAAA", LogSkip::NotAFrame),
    });
}

// Here the identifier stands in angle brackets with 0x, and both that prefix and the [n] count are
// required. The time and the interface name may be missing. <0x123> is a StandardId.
TEST(BusLogLine, OlderCandump) {
    CheckLines({
        F("<0x18eeff01> [8] 05 a0 be 1c 00 a0 a0 c0", 0x18EEFF01, 8),
        F("(1436509052.249713) <0x09f80103> [2] a0 b1", 0x09F80103, 2, 1436509052249713),
        F("  can0  <0x09f80103> [0]", 0x09F80103, 0),
        S("interface = can0, family = 29, type = 3, proto = 1", LogSkip::Header),
        S("<0x123> [2] 11 22", LogSkip::StandardId),
        S("<0x18eeff01> [8] 05 a0", LogSkip::BadData),
        S("<0x18eeff01> [0] remote request", LogSkip::RemoteRequest),
        S("<0x18eeff01> 05 a0", LogSkip::NotAFrame),
        S("<18eeff01> [1] 05", LogSkip::NotAFrame),
    });
}

// Worked through for 0x09F80103: the top three of the 29 bits give priority 2, the data page bit
// is 1, the format is F8, the specific 01 and the source 03. As F8 is 240 or more, the specific
// belongs to the PGN, 0x1F801 = 129025, and the destination is 255. In 0x18EA0301 the format EA is
// below 240, so 03 is the destination and the PGN is 0xEA00 = 59904.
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
        // This works because the extended data page bit is kept out of the PGN. For the last row
        // 131071 >> 16 is 1; with that bit included it would be 3.
        EXPECT_EQ(n.dataPage, c.pgn >> 16);
    }
}

struct Line {
    std::string text;
    // Counted from 1, so the line at index i of a whole file has number i + 1.
    uint64_t number;
};

// Collects the lines For_Each_Log_Line hands out, in the order they come. Pass a status to learn
// how the reading ended; it tests true when there was an error.
std::vector<Line> ReadLines(const std::string& path, FileStatus* status = nullptr) {
    std::vector<Line> out;
    FileStatus st = For_Each_Log_Line(path, [&out](std::string_view l, uint64_t n) {
        // The text is copied out of the string_view, so the result does not depend on how long the
        // viewed memory lasts.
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
    // Runs from byte 129000 to 329000 and so across four more piece boundaries, with no line end
    // in any of the pieces between.
    text += std::string(200000, 'z') + "\n";
    text += "after\nlast";
    std::vector<Line> lines = ReadLines(dir.write("a.log", text));
    // 3000 frames, the long line, "after" and "last". An ASSERT, because the checks below index up
    // to 3002.
    ASSERT_EQ(lines.size(), 3003u);
    EXPECT_EQ(lines[2999].number, 3000u);
    EXPECT_EQ(Parse_Log_Line(lines[2999].text).frame.id, 0x09F80103u);
    // The over-long line still reaches the callback as one line, so that it can be reported as
    // skipped instead of vanishing.
    EXPECT_EQ(Parse_Log_Line(lines[3000].text).skip, LogSkip::LineTooLong);
    EXPECT_EQ(lines[3001].text, "after");
    // The long line counted once, however many pieces it took; otherwise the numbers after it
    // would no longer match the file.
    EXPECT_EQ(lines[3001].number, 3002u);
    EXPECT_EQ(lines[3002].text, "last");

    FileStatus st;
    EXPECT_TRUE(ReadLines(dir / "missing.log", &st).empty());
    // Has to hold before st is dereferenced below.
    ASSERT_TRUE(st);
    EXPECT_NE(st->Describe().find("missing.log"), std::string::npos);
    std::string bytes; // the log reader words its errors as the file helpers do
    EXPECT_EQ(st->Describe(), Read_File(dir / "missing.log", bytes)->Describe());
    ReadLines(dir.path(), &st); // a folder
    EXPECT_TRUE(st);
    // An empty file gives no lines at all, not a single empty one.
    EXPECT_TRUE(ReadLines(dir.write("empty.log", "")).empty());
}

} // namespace
} // namespace cf
