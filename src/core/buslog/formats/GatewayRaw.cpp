// The RAW format of NMEA 2000 gateways: "17:33:21.107 R 09F80103 A0 B1 C2 ...", the time of day,
// "R" (received) or "T" (sent), the identifier and the bytes.

#include "core/buslog/formats/LogFormat.h"
#include "core/buslog/formats/LogText.h"

namespace cf {

using namespace logtext;

namespace {

// "17:33:21.107 R 09F80103 A0 B1 C2 ...", the RAW format of NMEA 2000 gateways.
LogLine parseRawFrame(std::string_view rest, LogLine l) {
    std::string_view dir = Next_Token(rest);
    if (dir != "R" && dir != "T") return Skip_Line(LogSkip::NotAFrame);
    std::string_view idTok = Next_Token(rest);
    uint32_t id;
    if (!Parse_Hex32(idTok, id)) return Skip_Line(LogSkip::NotAFrame);
    if (idTok.size() <= 3) return Skip_Line(LogSkip::StandardId);
    if (id > 0x1FFFFFFF) return Skip_Line(LogSkip::NotAFrame);
    CanFrame& f = l.frame;
    int n = 0;
    for (std::string_view tok = Next_Token(rest); !tok.empty(); tok = Next_Token(rest)) {
        if (n == 8 || !Parse_Byte(tok, f.data[n])) return Skip_Line(LogSkip::BadData);
        ++n;
    }
    f.id = id;
    f.length = static_cast<uint8_t>(n);
    l.isFrame = true;
    return l;
}

bool claims(std::string_view line) {
    return line.size() > 2 && line[2] == ':';
}

LogLine parse(std::string_view line, std::vector<uint8_t>*) {
    LogLine l;
    std::string_view rest = line;
    if (!Parse_Time_Of_Day(Next_Token(rest), l.frame.timeUs)) return Skip_Line(LogSkip::NotAFrame);
    l.frame.hasTime = l.frame.timeOfDay = true;
    return parseRawFrame(rest, l);
}

} // namespace

const LogFormat kGatewayRawFormat{"gateway RAW", claims, parse, {}};

} // namespace cf
