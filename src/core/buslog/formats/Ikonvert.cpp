// iKonvert's sentences, one whole message a line with its bytes in base64.

#include "core/buslog/formats/LogFormat.h"
#include "core/buslog/formats/LogText.h"

namespace cf {

using namespace logtext;

namespace {

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// "!PDGY,127250,2,3,255,481.734,2C20AAAAAAE=": iKonvert's received message (PGN, priority,
// source, destination, seconds since it started, the bytes in base64). Its other sentences
// (status, the messages it is given to send) are no messages of the bus.
LogLine parseIkonvertLine(std::string_view rest, std::vector<uint8_t>* bytes) {
    if (bytes) bytes->clear();
    if (const size_t star = rest.rfind('*'); star != std::string_view::npos)
        rest = rest.substr(0, star); // a checksum
    N2kMessage m;
    bool more;
    if (Next_Field(rest, more) != "!PDGY" || !more) return Skip_Line(LogSkip::NotAFrame);
    uint64_t v[4]; // PGN, priority, source, destination
    for (uint64_t& x : v)
        if (!Parse_Unsigned(Next_Field(rest, more), 1'000'000, x) || !more)
            return Skip_Line(LogSkip::NotAFrame);
    if (!Parse_Decimal_Time(Next_Field(rest, more), 1000000, m.timeUs) || !more)
        return Skip_Line(LogSkip::NotAFrame);
    m.hasTime = true;
    std::string_view data = Next_Field(rest, more);
    if (more) return Skip_Line(LogSkip::NotAFrame);
    while (!data.empty() && data.back() == '=')
        data.remove_suffix(1);
    if (data.size() % 4 == 1) return Skip_Line(LogSkip::BadData);
    uint32_t acc = 0;
    int bits = 0;
    size_t n = 0;
    for (char c : data) {
        const int v6 = base64Value(c);
        if (v6 < 0) return Skip_Line(LogSkip::BadData);
        acc = acc << 6 | static_cast<uint32_t>(v6);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            Keep_Message_Byte(m, bytes, n++, static_cast<uint8_t>(acc >> bits));
        }
    }
    return Message_Line(m, v[0], v[1], v[2], v[3], n);
}

bool claims(std::string_view line) {
    return line.front() == '!' || line.front() == '$';
}

} // namespace

const LogFormat kIkonvertFormat{"iKonvert", claims, parseIkonvertLine, {}};

} // namespace cf
