#pragma once
// How a PGN travels on the bus, and the data bytes each framing carries at most. The receive
// editor's byte windows, the catalog, the configuration warnings and the bus log learner all
// take their limits from here.

#include <cstdint>

namespace cf {

enum class PgnFraming : uint8_t {
    Single,       // one CAN frame, at most 8 data bytes
    FastPacket,   // a fast-packet sequence, at most kFastPacketMaxBytes data bytes
    IsoTransport, // the ISO transport protocol, at most kTransportMaxBytes data bytes
    Mixed,        // the variants of the number disagree
};

// A fast packet: 6 data bytes in its first frame and 7 in each of 31 more.
inline constexpr int kFastPacketMaxBytes = 223;
// The ISO transport protocol, and so the largest NMEA 2000 message: 255 packets of 7 bytes.
inline constexpr int kTransportMaxBytes = 1785;

} // namespace cf
