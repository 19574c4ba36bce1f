#include "core/buslog/LastPayloads.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace cf
