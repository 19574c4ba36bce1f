#include "core/buslog/LastPayloads.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace cf {
namespace {

TEST(LastPayloads, FramesAreJoinedIntoTheirMessages) {
    LastPayloads seen;
    // A single frame, twice: the last one counts.
    seen.Add_Line("(1.0) can0 09F80103#0102030405060708");
    seen.Add_Line("(1.1) can0 09F80103#1112131415161718");
    // A fast packet of 9 bytes in two frames, sequence 2; a frame of another sequence between
    // them is not taken for its second frame.
    seen.Add_Line("(1.2) can0 09F80505#4009A1A2A3A4A5A6");
    seen.Add_Line("(1.3) can0 09F80505#61FFFFFFFFFFFFFF");
    seen.Add_Line("(1.4) can0 09F80505#41A7A8A9FFFFFFFF");
    // An ISO transport broadcast of 10 bytes of PGN 65240 from source 9.
    seen.Add_Line("(1.5) can0 1CECFF09#200A0002FFD8FE00");
    seen.Add_Line("(1.6) can0 1CEBFF09#01B1B2B3B4B5B6B7");
    seen.Add_Line("(1.7) can0 1CEBFF09#02B8B9BAFFFFFFFF");

    const SeenPayload* single = seen.Find(129025, 3);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->data, (std::vector<uint8_t>{0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18}));
    EXPECT_EQ(seen.Find(129029, 5), nullptr); // broken off by the other sequence

    seen.Add_Line("(2.0) can0 09F80505#4009A1A2A3A4A5A6");
    seen.Add_Line("(2.1) can0 09F80505#41A7A8A9FFFFFFFF");
    const SeenPayload* fast = seen.Find(129029, 5);
    ASSERT_NE(fast, nullptr);
    EXPECT_EQ(fast->data,
              (std::vector<uint8_t>{0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9}));

    const SeenPayload* tp = seen.Find(65240, 9);
    ASSERT_NE(tp, nullptr);
    EXPECT_EQ(tp->data.size(), 10u);
    EXPECT_EQ(tp->data.front(), 0xB1);
    EXPECT_EQ(tp->data.back(), 0xBA);
}

TEST(LastPayloads, ARowsFastPacketWinsOverTheCatalog) {
    LastPayloads seen;
    seen.Expect_Fast_Packet(130306); // a single frame in the catalog
    seen.Add_Line("(1.0) can0 09FD020A#400300F401FFFFFF");
    const SeenPayload* p = seen.Find(130306, 10);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->data, (std::vector<uint8_t>{0x00, 0xF4, 0x01}));
}

// A whole message of each log format that writes messages, of every length up to the ISO
// transport's largest: the payload kept holds every byte, not the first 8.
enum class MessageLog { Canboat, Actisense, Ikonvert };
struct WholeMessageCase {
    MessageLog format;
    std::size_t length;
};

std::vector<uint8_t> Counting_Bytes(std::size_t n) {
    std::vector<uint8_t> b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(i * 7 + 1);
    return b;
}

std::string Base64(const std::vector<uint8_t>& b) {
    static const char* const kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < b.size(); i += 3) {
        const uint32_t v = uint32_t{b[i]} << 16 | (i + 1 < b.size() ? b[i + 1] << 8 : 0) |
                           (i + 2 < b.size() ? b[i + 2] : 0);
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += i + 1 < b.size() ? kAlphabet[v >> 6 & 63] : '=';
        out += i + 2 < b.size() ? kAlphabet[v & 63] : '=';
    }
    return out;
}

// PGN 129029 (GNSS Position Data) from source 5, written as `format` writes it.
std::string Message_Line(MessageLog format, const std::vector<uint8_t>& bytes) {
    char hex[4];
    std::string line;
    switch (format) {
    case MessageLog::Canboat:
        line = "2011-11-24-22:42:04.388,3,129029,5,255," + std::to_string(bytes.size());
        for (uint8_t b : bytes) {
            std::snprintf(hex, sizeof hex, ",%02x", b);
            line += hex;
        }
        return line;
    case MessageLog::Actisense:
        line = "A173321.107 05FF3 1F805 ";
        for (uint8_t b : bytes) {
            std::snprintf(hex, sizeof hex, "%02X", b);
            line += hex;
        }
        return line;
    case MessageLog::Ikonvert:
        return "!PDGY,129029,3,5,255,481.734," + Base64(bytes);
    }
    return line;
}

class WholeMessages : public testing::TestWithParam<WholeMessageCase> {};

TEST_P(WholeMessages, KeepEveryByte) {
    const std::vector<uint8_t> bytes = Counting_Bytes(GetParam().length);
    const std::string line = Message_Line(GetParam().format, bytes);
    ASSERT_LE(line.size(), kMaxLogLine);
    for (bool watched : {false, true}) {
        LastPayloads seen;
        if (watched) seen.Watch(129029, 5);
        seen.Add_Line(line);
        const SeenPayload* p = seen.Find(129029, 5);
        ASSERT_NE(p, nullptr) << line.substr(0, 80);
        EXPECT_EQ(p->data, bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(EachFormat, WholeMessages,
                         testing::Values(WholeMessageCase{MessageLog::Canboat, 9},
                                         WholeMessageCase{MessageLog::Canboat, 223},
                                         WholeMessageCase{MessageLog::Canboat, 1785},
                                         WholeMessageCase{MessageLog::Actisense, 9},
                                         WholeMessageCase{MessageLog::Actisense, 223},
                                         WholeMessageCase{MessageLog::Actisense, 1785},
                                         WholeMessageCase{MessageLog::Ikonvert, 10},
                                         WholeMessageCase{MessageLog::Ikonvert, 223},
                                         WholeMessageCase{MessageLog::Ikonvert, 1785}));

TEST(LastPayloads, TransportOfTheLargestSizeFromFrames) {
    LastPayloads seen;
    seen.Watch(65240, 9);
    const std::vector<uint8_t> bytes = Counting_Bytes(1785);
    CanFrame cm;
    cm.id = 0x1CECFF09;
    cm.length = 8;
    cm.data = {32, 1785 & 0xFF, 1785 >> 8, 255, 0xFF, 0xD8, 0xFE, 0x00};
    seen.Add_Frame(cm);
    for (int packet = 1; packet <= 255; ++packet) {
        CanFrame dt;
        dt.id = 0x1CEBFF09;
        dt.length = 8;
        dt.data[0] = static_cast<uint8_t>(packet);
        for (int i = 0; i < 7; ++i)
            dt.data[i + 1] = bytes[static_cast<std::size_t>((packet - 1) * 7 + i)];
        seen.Add_Frame(dt);
    }
    const SeenPayload* p = seen.Find(65240, 9);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->data, bytes);
}

// Only the watched pairs are kept once one is; without, the pairs are bounded like the learner's.
TEST(LastPayloads, MemoryIsBoundedOnAnyLog) {
    LastPayloads watched, open;
    watched.Watch(129025, 3);
    CanFrame f;
    f.length = 8;
    for (uint32_t i = 0; i < kMaxPayloadPairs + 1000; ++i) {
        f.id = 0x19F00000u | i; // PGNs from 126976 up, every pair another
        watched.Add_Frame(f);
        open.Add_Frame(f);
    }
    f.id = 0x09F80103;
    watched.Add_Frame(f);
    EXPECT_EQ(watched.Count(), 1u);
    EXPECT_NE(watched.Find(129025, 3), nullptr);
    EXPECT_EQ(open.Count(), kMaxPayloadPairs);
}

// With Stop_After, the payloads are those of the log as it stood that long after its first line.
TEST(LastPayloads, StopAfterTakesTheLogUpToThatTime) {
    for (int64_t us : {0, 1'500'000, 5'000'000}) {
        LastPayloads seen;
        seen.Stop_After(us);
        seen.Add_Line("(100.000000) can0 09F80103#0102030405060708");
        seen.Add_Line("(101.000000) can0 09F80103#1112131415161718");
        seen.Add_Line("(102.000000) can0 09F80103#2122232425262728");
        const SeenPayload* p = seen.Find(129025, 3);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->data[0], us == 0 ? 0x01 : us == 1'500'000 ? 0x11 : 0x21) << us;
    }
}

} // namespace
} // namespace cf
