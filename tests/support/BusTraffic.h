#pragma once
// A small boat's traffic for the live bus tests: a position (single frame, PGN 129025 from 3),
// GNSS position data (fast packet of 43 bytes, 129029 from 3) and product information (ISO
// transport broadcast of 134 bytes, 126996 from 5), as CAN frames and as the text lines gateways
// send.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace cf::test {

struct TrafficFrame {
    uint32_t id;
    std::vector<uint8_t> data;
};

// One round of the traffic: 1 + 7 + 21 frames.
inline std::vector<TrafficFrame> Boat_Round(int round) {
    std::vector<TrafficFrame> out;
    out.push_back({0x09F80103, {0x10, 0x32, 0x54, 0x1A, 0x90, 0x78, 0x56, 0x04}});
    const uint8_t seq = static_cast<uint8_t>((round % 8) << 5);
    std::vector<uint8_t> fast(43);
    for (size_t i = 0; i < fast.size(); ++i)
        fast[i] = static_cast<uint8_t>(i + round);
    for (int k = 0, at = 0; at < 43; ++k) {
        std::vector<uint8_t> d{static_cast<uint8_t>(seq | k)};
        if (k == 0) d.push_back(43);
        while (d.size() < 8)
            d.push_back(at < 43 ? fast[static_cast<size_t>(at++)] : 0xFF);
        out.push_back({0x0DF80503, d});
    }
    out.push_back({0x1CECFF05, {32, 134, 0, 20, 0xFF, 0x14, 0xF0, 0x01}});
    for (uint8_t packet = 1; packet <= 20; ++packet)
        out.push_back({0x1CEBFF05, {packet, 1, 2, 3, 4, 5, 6, 7}});
    return out;
}
inline constexpr int kBoatRoundFrames = 29;

// "17:33:21.107 R 09F80103 10 32 54 1A 90 78 56 04", the gateway RAW format.
inline std::string Raw_Line(const TrafficFrame& f) {
    char buf[64];
    std::string s = "17:33:21.107 R ";
    std::snprintf(buf, sizeof buf, "%08X", f.id);
    s += buf;
    for (uint8_t b : f.data) {
        std::snprintf(buf, sizeof buf, " %02X", b);
        s += buf;
    }
    return s;
}

} // namespace cf::test
