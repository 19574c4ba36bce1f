// canboat's plain text, one whole message a line.

#include "core/buslog/formats/LogFormat.h"
#include "core/buslog/formats/LogText.h"

namespace cf {

using namespace logtext;

namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// "2011-11-24-22:42:04.388", also with "T" or a blank between date and time and "Z" after it,
// as microseconds since 1970 (the zone does not matter for rates).
bool parseDateTime(std::string_view s, int64_t& us) {
    if (!s.empty() && s.back() == 'Z') s.remove_suffix(1);
    if (s.size() < 19 || s[4] != '-' || s[7] != '-') return false;
    if (s[10] != '-' && s[10] != 'T' && s[10] != ' ') return false;
    uint64_t y, m, d;
    if (!Parse_Unsigned(s.substr(0, 4), 9999, y) || !Parse_Unsigned(s.substr(5, 2), 12, m) ||
        !Parse_Unsigned(s.substr(8, 2), 31, d) || m < 1 || d < 1)
        return false;
    int64_t day;
    if (!Parse_Time_Of_Day(s.substr(11), day)) return false;
    const int64_t days =
        daysFromCivil(static_cast<int64_t>(y), static_cast<unsigned>(m), static_cast<unsigned>(d));
    us = days * 86400 * 1000000 + day;
    return true;
}

// "2011-11-24-22:42:04.388,2,127251,36,255,8,7d,0b,...": canboat's plain text, a message a line
// (time, priority, PGN, source, destination, length, bytes). Tools that convert frame logs write
// frames of fast packets this way too, eight bytes each.
LogLine parseCanboatLine(std::string_view rest, std::vector<uint8_t>* bytes) {
    if (bytes) bytes->clear();
    N2kMessage m;
    bool more;
    if (!parseDateTime(Next_Field(rest, more), m.timeUs) || !more)
        return Skip_Line(LogSkip::NotAFrame);
    m.hasTime = true;
    uint64_t v[5]; // priority, PGN, source, destination, length
    for (uint64_t& x : v)
        if (!more || !Parse_Unsigned(Next_Field(rest, more), 1'000'000, x))
            return Skip_Line(LogSkip::NotAFrame);
    const uint64_t n = v[4];
    if (n > kTransportMaxBytes) return Skip_Line(LogSkip::BadData);
    uint64_t i = 0;
    for (; more; ++i) {
        uint8_t b;
        if (!Parse_Byte(Next_Field(rest, more), b)) return Skip_Line(LogSkip::BadData);
        Keep_Message_Byte(m, bytes, i, b);
    }
    if (i != n) return Skip_Line(LogSkip::BadData);
    m.mayBeFrame = n == 8;
    return Message_Line(m, v[1], v[0], v[2], v[3], n);
}

// Comma-separated, a date first.
bool claims(std::string_view line) {
    return line.size() > 10 && line[4] == '-' && line[7] == '-' &&
           line.find(',') != std::string_view::npos;
}

} // namespace

const LogFormat kCanboatFormat{"canboat plain", claims, parseCanboatLine, {}};

} // namespace cf
