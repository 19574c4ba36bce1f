/*
 * Turns the text that names a live bus source into a BusSourceSpec, and a spec back into text. The
 * part before the first colon picks the kind, and each kind then cuts up the rest by its own colon
 * rule. A parse gives either a source or a message, and nothing is kept between calls.
 */
#include "core/buslog/BusSourceSpec.h"

#include <charconv>

namespace cf {

namespace {

// The whole text must be one decimal number: "12a" stops at the "a" and gives nothing. The limit
// of 9 characters keeps the value within a 32-bit long. A minus sign gets through here, so callers
// check the range.
std::optional<long> number(std::string_view s) {
    long v = 0;
    if (s.empty() || s.size() > 9) return std::nullopt;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<uint16_t> port(std::string_view s) {
    const std::optional<long> v = number(s);
    if (!v || *v < 1 || *v > 65535) return std::nullopt;
    return static_cast<uint16_t>(*v);
}

BusSourceParse fail(std::string why) {
    return {std::nullopt, std::move(why)};
}

} // namespace

BusSourceParse Parse_Bus_Source(std::string_view text) {
    const size_t colon = text.find(':');
    const std::string_view kind = text.substr(0, colon);
    const std::string_view rest =
        colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
    BusSourceSpec s;
    if (kind == "can") {
        // The first colon ends the plugin, so later colons stay in the interface. "socketcan:can0"
        // has its colon at 9, giving "socketcan" and "can0".
        const size_t c = rest.find(':');
        if (c == std::string_view::npos || c == 0 || c + 1 == rest.size())
            return fail("can: needs PLUGIN:INTERFACE, e.g. can:socketcan:can0");
        s.kind = BusSourceKind::Can;
        s.plugin = rest.substr(0, c);
        s.interface = rest.substr(c + 1);
        return {s, {}};
    }
    if (kind == "tcp") {
        // The last colon starts the port, so a host may hold colons itself: "::1:1457" gives host
        // "::1" and port 1457.
        const size_t c = rest.rfind(':');
        if (c == std::string_view::npos || c == 0)
            return fail("tcp: needs HOST:PORT, e.g. tcp:192.168.2.205:1457");
        const std::optional<uint16_t> p = port(rest.substr(c + 1));
        if (!p) return fail("tcp: the port must be a number from 1 to 65535");
        s.kind = BusSourceKind::Tcp;
        s.host = rest.substr(0, c);
        s.port = *p;
        return {s, {}};
    }
    if (kind == "udp") {
        const size_t c = rest.rfind(':');
        // Without a colon the whole rest is the port. An empty rest gives no port either, so it is
        // tested first below to get its own message.
        const std::optional<uint16_t> p =
            port(c == std::string_view::npos ? rest : rest.substr(c + 1));
        if (rest.empty()) return fail("udp: needs PORT, e.g. udp:1457");
        if (!p) return fail("udp: the port must be a number from 1 to 65535");
        if (c == 0) return fail("udp: the address before the port is empty");
        s.kind = BusSourceKind::Udp;
        if (c != std::string_view::npos) s.host = rest.substr(0, c);
        s.port = *p;
        return {s, {}};
    }
    if (kind == "serial") {
        if (rest.empty()) return fail("serial: needs DEVICE[:BAUD], e.g. serial:/dev/ttyUSB0");
        s.kind = BusSourceKind::Serial;
        s.device = rest;
        // A last colon is taken as the start of the baud rate: "/dev/ttyUSB0:9600" gives the
        // device "/dev/ttyUSB0" and 9600.
        const size_t c = rest.rfind(':');
        if (c != std::string_view::npos) {
            const std::optional<long> baud = number(rest.substr(c + 1));
            if (!baud || *baud < 50 || *baud > 4000000)
                return fail("serial: the baud rate must be a number from 50 to 4000000");
            if (c == 0) return fail("serial: the device before the baud rate is empty");
            s.device = rest.substr(0, c);
            s.baud = static_cast<int>(*baud);
        }
        return {s, {}};
    }
    return fail("the source must start with can:, tcp:, udp: or serial:");
}

std::string Bus_Source_Text(const BusSourceSpec& s) {
    switch (s.kind) {
    case BusSourceKind::Can:
        return "can:" + s.plugin + ":" + s.interface;
    case BusSourceKind::Tcp:
        return "tcp:" + s.host + ":" + std::to_string(s.port);
    case BusSourceKind::Udp:
        // An empty host drops its colon too, since the parser refuses ":1457".
        return "udp:" + (s.host.empty() ? std::string() : s.host + ":") + std::to_string(s.port);
    case BusSourceKind::Serial:
        return "serial:" + s.device +
               (s.baud == kDefaultSerialBaud ? std::string() : ":" + std::to_string(s.baud));
    }
    // Reached only when kind holds a value outside the enum.
    return {};
}

} // namespace cf
