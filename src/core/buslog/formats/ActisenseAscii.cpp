// Actisense N2K ASCII, one whole message a line.

#include "core/buslog/formats/LogFormat.h"
#include "core/buslog/formats/LogText.h"

namespace cf {

using namespace logtext;

namespace {

// "A173321.107 23FF7 1F513 012F3070002F30709F": Actisense N2K ASCII, "A" and the time of day
// (hhmmss.ddd), source, destination and priority in hex, the PGN in hex, the bytes.
LogLine parseActisenseLine(std::string_view rest, std::vector<uint8_t>* bytes) {
    if (bytes) bytes->clear();
    N2kMessage m;
    std::string_view time = Next_Token(rest).substr(1);
    if (time.size() < 6) return Skip_Line(LogSkip::NotAFrame);
    const std::string clock = std::string(time.substr(0, 2)) + ":" +
                              std::string(time.substr(2, 2)) + ":" + std::string(time.substr(4));
    if (!Parse_Time_Of_Day(clock, m.timeUs)) return Skip_Line(LogSkip::NotAFrame);
    m.hasTime = m.timeOfDay = true;
    std::string_view addr = Next_Token(rest), pgnTok = Next_Token(rest), data = Next_Token(rest);
    uint32_t a, pgn;
    if (addr.size() != 5 || !Parse_Hex32(addr, a) || pgnTok.size() > 5 || !Parse_Hex32(pgnTok, pgn))
        return Skip_Line(LogSkip::NotAFrame);
    if (!Next_Token(rest).empty() || data.size() % 2 != 0) return Skip_Line(LogSkip::BadData);
    const size_t n = data.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        uint8_t b;
        if (!Parse_Byte(data.substr(2 * i, 2), b)) return Skip_Line(LogSkip::BadData);
        Keep_Message_Byte(m, bytes, i, b);
    }
    return Message_Line(m, pgn, a & 0xF, a >> 12, a >> 4 & 0xFF, n);
}

bool claims(std::string_view line) {
    return line.size() > 1 && line.front() == 'A' && Is_Digit(line[1]);
}

} // namespace

const LogFormat kActisenseFormat{"Actisense N2K ASCII", claims, parseActisenseLine, {}};

} // namespace cf
