#pragma once
// candump -L lines of NMEA 2000 traffic made by hand: single frames, fast packets, address
// claims, product and configuration information.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace cf::test {

// "(12.500000) can0 18EEFF23#9FB9E3100082 78C0": one frame of `pgn` from `source` at `seconds`.
inline std::string Frame_Line(double seconds, uint32_t pgn, int source,
                              const std::vector<uint8_t>& data, int priority = 6) {
    uint32_t id =
        (static_cast<uint32_t>(priority) << 26) | (pgn << 8) | static_cast<uint32_t>(source);
    if (((pgn >> 8) & 0xFF) < 240) id |= 0xFF00; // PDU1: to every device
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.6f) can0 %08X#", seconds, id);
    std::string s = buf;
    for (uint8_t b : data) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        s += buf;
    }
    return s + "\n";
}

// The frames of one fast packet of `data`, sequence `seq`, all at `seconds`.
inline std::string Fast_Packet_Lines(double seconds, uint32_t pgn, int source,
                                     const std::vector<uint8_t>& data, int seq = 0) {
    std::string out;
    std::size_t at = 0;
    for (int k = 0; k == 0 || at < data.size(); ++k) {
        std::vector<uint8_t> d{static_cast<uint8_t>(((seq & 7) << 5) | k)};
        if (k == 0) d.push_back(static_cast<uint8_t>(data.size()));
        while (d.size() < 8)
            d.push_back(at < data.size() ? data[at++] : 0xFF);
        out += Frame_Line(seconds, pgn, source, d);
    }
    return out;
}

// The 8 bytes of a NAME, least significant first.
inline std::vector<uint8_t> Name_Bytes(uint64_t name) {
    std::vector<uint8_t> b(8);
    for (int i = 0; i < 8; ++i)
        b[static_cast<std::size_t>(i)] = static_cast<uint8_t>(name >> (8 * i));
    return b;
}

inline std::string Claim_Line(double seconds, int source, uint64_t name) {
    return Frame_Line(seconds, 60928, source, Name_Bytes(name));
}

// `text` padded to `n` bytes with 0xFF.
inline void Put_Fixed(std::vector<uint8_t>& out, const std::string& text, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0xFF);
}

// The 134 bytes of product information.
inline std::vector<uint8_t> Product_Info(uint16_t version, uint16_t code, const std::string& model,
                                         const std::string& software, const std::string& modelVer,
                                         const std::string& serial, uint8_t level, uint8_t load) {
    std::vector<uint8_t> d{static_cast<uint8_t>(version), static_cast<uint8_t>(version >> 8),
                           static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8)};
    Put_Fixed(d, model, 32);
    Put_Fixed(d, software, 32);
    Put_Fixed(d, modelVer, 32);
    Put_Fixed(d, serial, 32);
    d.push_back(level);
    d.push_back(load);
    return d;
}

// A STRING_LAU of ASCII text.
inline void Put_Lau(std::vector<uint8_t>& out, const std::string& text) {
    out.push_back(static_cast<uint8_t>(text.size() + 2));
    out.push_back(1);
    out.insert(out.end(), text.begin(), text.end());
}

// The DST200 of the examples: NAME C078820010E3B99F at 35, with its product information.
inline constexpr uint64_t kDst200Name = 0xC078820010E3B99FULL;
inline std::string Dst200_Lines(double seconds, int source) {
    return Claim_Line(seconds, source, kDst200Name) +
           Fast_Packet_Lines(seconds, 126996, source,
                             Product_Info(1300, 14367, "DST200", "1.004,1.022",
                                          "44-127-1-03,HW9,OEM0", "2482191", 1, 4));
}

} // namespace cf::test
