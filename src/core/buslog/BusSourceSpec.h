#pragma once
// Where live bus traffic comes from, as the command line and the settings name it:
//   can:PLUGIN:INTERFACE      a CAN adapter (the interface may hold colons: tcp://host:port/can0)
//   tcp:HOST:PORT             a gateway's TCP server sending text lines
//   udp:[ADDRESS:]PORT        a gateway's datagrams, received on PORT (of ADDRESS, else of all)
//   serial:DEVICE[:BAUD]      a serial gateway, 115200 baud 8N1 unless BAUD says otherwise

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cf {

enum class BusSourceKind : uint8_t { Can, Tcp, Udp, Serial };

inline constexpr int kCanBitRate = 250000;
inline constexpr int kDefaultSerialBaud = 115200;

struct BusSourceSpec {
    BusSourceKind kind = BusSourceKind::Can;
    std::string plugin;    // Can
    std::string interface; // Can
    std::string host;      // Tcp; Udp: the address to receive on, empty for all
    uint16_t port = 0;     // Tcp, Udp
    std::string device;    // Serial
    int baud = kDefaultSerialBaud;
};

struct BusSourceParse {
    std::optional<BusSourceSpec> source;
    std::string error; // when no source: what is wrong, e.g. "tcp: needs HOST:PORT"
};

BusSourceParse Parse_Bus_Source(std::string_view text);

// The source as Parse_Bus_Source reads it back.
std::string Bus_Source_Text(const BusSourceSpec& chosen);

} // namespace cf
