#include "core/buslog/BusLog.h"

#include "core/fs/FileReader.h"
#include "core/lang/TextTable.h"

#include <array>
#include <cstring>
#include <vector>

namespace cf {

std::string Log_Skip_Text(LogSkip why, const std::vector<std::string>* texts) {
    static_assert(kLogSkipKinds == kTxSkipHeader - kTxSkipEmptyLine + 1);
    const int k = static_cast<int>(why);
    return k < kLogSkipKinds ? Text_Of(texts, kTxSkipEmptyLine + k) : "?";
}

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The value of every byte as a hexadecimal digit, -1 for what is none.
constexpr std::array<int8_t, 256> kHexDigits = [] {
    std::array<int8_t, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[static_cast<size_t>(c)] = c >= '0' && c <= '9'   ? static_cast<int8_t>(c - '0')
                                    : c >= 'A' && c <= 'F' ? static_cast<int8_t>(c - 'A' + 10)
                                    : c >= 'a' && c <= 'f' ? static_cast<int8_t>(c - 'a' + 10)
                                                           : int8_t{-1};
    return t;
}();

int hexValue(char c) {
    return kHexDigits[static_cast<unsigned char>(c)];
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Splits off the next blank-separated token; empty at the end of the text.
std::string_view nextToken(std::string_view& rest) {
    size_t i = 0;
    while (i < rest.size() && isBlank(rest[i]))
        ++i;
    size_t j = i;
    while (j < rest.size() && !isBlank(rest[j]))
        ++j;
    std::string_view tok = rest.substr(i, j - i);
    rest.remove_prefix(j);
    return tok;
}

// A hexadecimal number of 1..8 digits.
bool parseHex32(std::string_view s, uint32_t& v) {
    if (s.empty() || s.size() > 8) return false;
    v = 0;
    for (char c : s) {
        int h = hexValue(c);
        if (h < 0) return false;
        v = v << 4 | static_cast<uint32_t>(h);
    }
    return true;
}

bool parseByte(std::string_view s, uint8_t& b) {
    if (s.size() != 2) return false;
    int hi = hexValue(s[0]), lo = hexValue(s[1]);
    if (hi < 0 || lo < 0) return false;
    b = static_cast<uint8_t>(hi << 4 | lo);
    return true;
}

// Digits after a decimal point as microseconds: "249713" -> 249713, "107" -> 107000.
bool parseFraction(std::string_view s, int64_t& us) {
    if (s.empty() || s.size() > 9) return false;
    us = 0;
    int64_t scale = 100000;
    for (char c : s) {
        if (!isDigit(c)) return false;
        us += (c - '0') * scale;
        scale /= 10;
    }
    return true;
}

// "(1436509052.249713)" -> microseconds.
bool parseCandumpTime(std::string_view s, int64_t& us) {
    if (s.size() < 3 || s.front() != '(' || s.back() != ')') return false;
    s = s.substr(1, s.size() - 2);
    size_t dot = s.find('.');
    std::string_view whole = s.substr(0, dot);
    if (whole.empty() || whole.size() > 12) return false;
    int64_t sec = 0;
    for (char c : whole) {
        if (!isDigit(c)) return false;
        sec = sec * 10 + (c - '0');
    }
    int64_t frac = 0;
    if (dot != std::string_view::npos && !parseFraction(s.substr(dot + 1), frac)) return false;
    us = sec * 1000000 + frac;
    return true;
}

// "17:33:21.107" -> microseconds since midnight.
bool parseTimeOfDay(std::string_view s, int64_t& us) {
    if (s.size() < 8 || s[2] != ':' || s[5] != ':') return false;
    auto two = [&](size_t at, int max, int& v) {
        if (!isDigit(s[at]) || !isDigit(s[at + 1])) return false;
        v = (s[at] - '0') * 10 + (s[at + 1] - '0');
        return v <= max;
    };
    int h, m, sec;
    if (!two(0, 23, h) || !two(3, 59, m) || !two(6, 60, sec)) return false;
    int64_t frac = 0;
    if (s.size() > 8) {
        if (s[8] != '.' && s[8] != ',') return false;
        if (!parseFraction(s.substr(9), frac)) return false;
    }
    us = ((h * 60 + m) * 60 + sec) * int64_t{1000000} + frac;
    return true;
}

LogLine skip(LogSkip why) {
    LogLine l;
    l.skip = why;
    return l;
}

// An identifier token of candump: 3 hex digits for 11 bits, 8 for 29 bits (error frames carry
// the error flag, bit 29).
bool candumpId(std::string_view tok, LogLine& out, uint32_t& id) {
    if (!parseHex32(tok, id) || (tok.size() != 3 && tok.size() != 8)) {
        out = skip(LogSkip::NotAFrame);
        return false;
    }
    if (tok.size() == 3) {
        out = skip(LogSkip::StandardId);
        return false;
    }
    if (id > 0x1FFFFFFF) {
        out = skip(id & 0x20000000 ? LogSkip::ErrorFrame : LogSkip::NotAFrame);
        return false;
    }
    return true;
}

// "09F80103#A0B1C2D3", the frame of candump -l / -L.
LogLine parseCompactFrame(std::string_view tok, LogLine l) {
    size_t hash = tok.find('#');
    uint32_t id;
    if (!candumpId(tok.substr(0, hash), l, id)) return l;
    std::string_view data = tok.substr(hash + 1);
    if (!data.empty() && data[0] == '#') return skip(LogSkip::CanFd);
    if (!data.empty() && (data[0] == 'R' || data[0] == 'r')) return skip(LogSkip::RemoteRequest);
    CanFrame& f = l.frame;
    size_t n = 0;
    for (size_t i = 0; i < data.size();) {
        if (data[i] == '.') { // candump may separate the bytes with dots
            ++i;
            continue;
        }
        if (n == 8 || i + 1 >= data.size() || !parseByte(data.substr(i, 2), f.data[n]))
            return skip(LogSkip::BadData);
        ++n;
        i += 2;
    }
    f.id = id;
    f.length = static_cast<uint8_t>(n);
    l.isFrame = true;
    return l;
}

// "[8]  A0 B1 C2 ..." after a candump identifier, or "[0] remote request".
LogLine parseCountAndData(std::string_view tok, std::string_view rest, uint32_t id, LogLine l) {
    if (tok.size() < 3 || tok.front() != '[' || tok.back() != ']') return skip(LogSkip::NotAFrame);
    std::string_view count = tok.substr(1, tok.size() - 2);
    if (count.size() > 2 || !isDigit(count[0]) || (count.size() == 2 && !isDigit(count[1])))
        return skip(LogSkip::NotAFrame);
    // CAN FD lengths are printed with two digits.
    if (count.size() == 2) return skip(LogSkip::CanFd);
    const int n = count[0] - '0';
    if (n > 8) return skip(LogSkip::BadData);
    CanFrame& f = l.frame;
    for (int i = 0; i < n; ++i) {
        tok = nextToken(rest);
        if (i == 0 && tok == "remote") return skip(LogSkip::RemoteRequest);
        if (!parseByte(tok, f.data[i])) return skip(LogSkip::BadData);
    }
    if (n == 0 && nextToken(rest) == "remote") return skip(LogSkip::RemoteRequest);
    f.id = id;
    f.length = static_cast<uint8_t>(n);
    l.isFrame = true;
    return l;
}

// "can0  09F80103   [8]  A0 B1 C2 ...", candump's screen form; `rest` starts after the time.
LogLine parseScreenFrame(std::string_view rest, LogLine l) {
    std::string_view iface = nextToken(rest);
    if (iface.empty()) return skip(LogSkip::NotAFrame);
    // The identifier is the token before "[n]"; candump -x puts direction and flags between.
    std::string_view idTok, tok;
    for (int guard = 0;; ++guard) {
        tok = nextToken(rest);
        if (tok.empty() || guard > 6) return skip(LogSkip::NotAFrame);
        if (tok.front() == '[') break;
        idTok = tok;
    }
    uint32_t id;
    if (!candumpId(idTok, l, id)) return l;
    return parseCountAndData(tok, rest, id, l);
}

// "<0x09f80103> [8] a0 b1 c2 ...", older candump versions, perhaps after the interface.
LogLine parseOldCandumpFrame(std::string_view rest, LogLine l) {
    std::string_view tok = nextToken(rest);
    if (!tok.empty() && tok.front() != '<') tok = nextToken(rest);
    if (tok.size() < 5 || tok.substr(0, 3) != "<0x" || tok.back() != '>')
        return skip(LogSkip::NotAFrame);
    uint32_t id;
    if (!candumpId(tok.substr(3, tok.size() - 4), l, id)) return l;
    return parseCountAndData(nextToken(rest), rest, id, l);
}

// "17:33:21.107 R 09F80103 A0 B1 C2 ...", the RAW format of NMEA 2000 gateways.
LogLine parseRawFrame(std::string_view rest, LogLine l) {
    std::string_view dir = nextToken(rest);
    if (dir != "R" && dir != "T") return skip(LogSkip::NotAFrame);
    std::string_view idTok = nextToken(rest);
    uint32_t id;
    if (!parseHex32(idTok, id)) return skip(LogSkip::NotAFrame);
    if (idTok.size() <= 3) return skip(LogSkip::StandardId);
    if (id > 0x1FFFFFFF) return skip(LogSkip::NotAFrame);
    CanFrame& f = l.frame;
    int n = 0;
    for (std::string_view tok = nextToken(rest); !tok.empty(); tok = nextToken(rest)) {
        if (n == 8 || !parseByte(tok, f.data[n])) return skip(LogSkip::BadData);
        ++n;
    }
    f.id = id;
    f.length = static_cast<uint8_t>(n);
    l.isFrame = true;
    return l;
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// A decimal number of 1..18 digits, at most `max`.
bool parseUnsigned(std::string_view s, uint64_t max, uint64_t& v) {
    if (s.empty() || s.size() > 18) return false;
    v = 0;
    for (char c : s) {
        if (!isDigit(c)) return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    return v <= max;
}

// "12.5" in units of `unitUs` microseconds (1000000 for seconds, 1000 for milliseconds).
bool parseDecimalTime(std::string_view s, int64_t unitUs, int64_t& us) {
    const size_t dot = s.find('.');
    uint64_t whole;
    if (!parseUnsigned(s.substr(0, dot), 1'000'000'000'000, whole)) return false;
    int64_t frac = 0; // microseconds of the fraction of a second
    if (dot != std::string_view::npos) {
        std::string_view digits = s.substr(dot + 1);
        if (digits.empty()) return false;
        if (digits.size() > 9) digits = digits.substr(0, 9);
        if (!parseFraction(digits, frac)) return false;
    }
    us = static_cast<int64_t>(whole) * unitUs + frac * unitUs / 1000000;
    return true;
}

bool isOnlyHex(std::string_view s) {
    for (char c : s)
        if (hexValue(c) < 0) return false;
    return !s.empty();
}

// Splits off the next comma-separated field (blanks around it removed); `more` is false once the
// last field was taken.
std::string_view nextField(std::string_view& rest, bool& more) {
    const size_t comma = rest.find(',');
    std::string_view f = rest.substr(0, comma);
    more = comma != std::string_view::npos;
    rest = more ? rest.substr(comma + 1) : std::string_view();
    while (!f.empty() && isBlank(f.front()))
        f.remove_prefix(1);
    while (!f.empty() && isBlank(f.back()))
        f.remove_suffix(1);
    return f;
}

// The data bytes of a frame from tokens (blank-separated) after its length: exactly `n` hex pairs.
// Remote marks the frame's own word for a remote request ("RTR"), empty when it has none.
LogLine frameBytes(std::string_view rest, uint32_t id, uint64_t n, LogLine l,
                   std::string_view remote = {}) {
    if (n > 8) return skip(LogSkip::BadData);
    CanFrame& f = l.frame;
    for (uint64_t i = 0; i < n; ++i) {
        std::string_view tok = nextToken(rest);
        if (i == 0 && !remote.empty() && tok == remote) return skip(LogSkip::RemoteRequest);
        if (!parseByte(tok, f.data[i])) return skip(LogSkip::BadData);
    }
    if (n == 0 && !remote.empty() && nextToken(rest) == remote) return skip(LogSkip::RemoteRequest);
    f.id = id;
    f.length = static_cast<uint8_t>(n);
    l.isFrame = true;
    return l;
}

// A 29-bit identifier written with 8 hex digits, an 11-bit one with at most 4.
bool traceId(std::string_view tok, LogLine& out, uint32_t& id) {
    if (!parseHex32(tok, id)) {
        out = skip(LogSkip::NotAFrame);
        return false;
    }
    if (tok.size() <= 4 && id <= 0x7FF) {
        out = skip(LogSkip::StandardId);
        return false;
    }
    if (tok.size() != 8 || id > 0x1FFFFFFF) {
        out = skip(LogSkip::NotAFrame);
        return false;
    }
    return true;
}

// "0.015000 1  9F80103x  Rx   d 8 A0 B1 ...", Vector ASC: time in seconds, channel, identifier
// ("x" marks 29 bits), direction, "d" for data or "r" for a remote request, length, bytes; what
// follows the bytes (bit counts, lengths) is not needed.
LogLine parseAscFrame(std::string_view rest, LogLine l) {
    if (!parseDecimalTime(nextToken(rest), 1000000, l.frame.timeUs))
        return skip(LogSkip::NotAFrame);
    l.frame.hasTime = true;
    std::string_view channel = nextToken(rest);
    if (channel == "CANFD") return skip(LogSkip::CanFd);
    if (channel == "Start") return skip(LogSkip::Header); // "Start of measurement"
    uint64_t number;
    if (!parseUnsigned(channel, 9999, number)) return skip(LogSkip::NotAFrame);
    std::string_view idTok = nextToken(rest);
    if (idTok == "ErrorFrame") return skip(LogSkip::ErrorFrame);
    const bool extended = !idTok.empty() && (idTok.back() == 'x' || idTok.back() == 'X');
    if (extended) idTok.remove_suffix(1);
    uint32_t id;
    if (!parseHex32(idTok, id)) return skip(LogSkip::NotAFrame);
    if (!extended) return skip(id <= 0x7FF ? LogSkip::StandardId : LogSkip::NotAFrame);
    if (id > 0x1FFFFFFF) return skip(LogSkip::NotAFrame);
    std::string_view dir = nextToken(rest);
    if (dir != "Rx" && dir != "Tx" && dir != "TxRq") return skip(LogSkip::NotAFrame);
    std::string_view kind = nextToken(rest);
    if (kind == "r" || kind == "R") return skip(LogSkip::RemoteRequest);
    if (kind != "d" && kind != "D") return skip(LogSkip::NotAFrame);
    uint32_t n;
    std::string_view count = nextToken(rest);
    if (count.size() != 1 || !parseHex32(count, n)) return skip(LogSkip::NotAFrame);
    return frameBytes(rest, id, n, l);
}

// PCAN-View trace files: "1)  1059.9  Rx  09F80103  8  A0 ..." (1.1; 1.0 has no type column)
// and "1  1059.900 DT [bus] 09F80103 Rx [-] 8  A0 ..." (2.x, the bus column since 2.1); the time
// is the offset from the start in milliseconds.
LogLine parseTraceFrame(std::string_view rest, LogLine l) {
    std::string_view number = nextToken(rest);
    const bool v1 = number.back() == ')';
    if (!parseDecimalTime(nextToken(rest), 1000, l.frame.timeUs)) return skip(LogSkip::NotAFrame);
    l.frame.hasTime = true;
    std::string_view tok = nextToken(rest);
    if (v1) {
        if (tok == "Rx" || tok == "Tx")
            tok = nextToken(rest);
        else if (tok == "Error")
            return skip(LogSkip::ErrorFrame);
        else if (!isOnlyHex(tok))
            return skip(LogSkip::NotAFrame); // "Warng" and other events
    } else {
        if (tok == "ER") return skip(LogSkip::ErrorFrame);
        if (tok == "RR") return skip(LogSkip::RemoteRequest);
        if (tok == "FD" || tok == "FB" || tok == "FE" || tok == "BI") return skip(LogSkip::CanFd);
        if (tok != "DT") return skip(LogSkip::NotAFrame);
        tok = nextToken(rest);
        if (tok.size() < 3) tok = nextToken(rest); // the bus
    }
    uint32_t id;
    if (!traceId(tok, l, id)) return l;
    tok = nextToken(rest);
    if (!v1) {
        if (tok != "Rx" && tok != "Tx") return skip(LogSkip::NotAFrame);
        tok = nextToken(rest);
        if (tok == "-") tok = nextToken(rest);
    }
    uint64_t n;
    if (!parseUnsigned(tok, 99, n)) return skip(LogSkip::NotAFrame);
    return frameBytes(rest, id, n, l, "RTR");
}

// "166064000,09F80103,true,Rx,0,8,A0,B1,...": SavvyCAN's CSV, time in microseconds, identifier,
// whether it has 29 bits, direction (not in older files), bus, length and the bytes.
LogLine parseSavvyFrame(std::string_view rest, LogLine l) {
    bool more;
    uint64_t time;
    if (!parseUnsigned(nextField(rest, more), uint64_t{1} << 60, time) || !more)
        return skip(LogSkip::NotAFrame);
    std::string_view idTok = nextField(rest, more);
    if (startsWith(idTok, "0x") || startsWith(idTok, "0X")) idTok.remove_prefix(2);
    uint32_t id;
    if (!parseHex32(idTok, id) || !more) return skip(LogSkip::NotAFrame);
    std::string_view extended = nextField(rest, more);
    if (!equalsNoCase(extended, "true") && !equalsNoCase(extended, "false"))
        return skip(LogSkip::NotAFrame);
    std::string_view f = nextField(rest, more);
    if (f == "Rx" || f == "Tx") f = nextField(rest, more);
    uint64_t bus, n;
    if (!parseUnsigned(f, 255, bus) || !more) return skip(LogSkip::NotAFrame);
    if (!parseUnsigned(nextField(rest, more), 64, n)) return skip(LogSkip::NotAFrame);
    if (equalsNoCase(extended, "false")) return skip(LogSkip::StandardId);
    if (id > 0x1FFFFFFF) return skip(LogSkip::NotAFrame);
    if (n > 8) return skip(LogSkip::CanFd);
    CanFrame& fr = l.frame;
    for (uint64_t i = 0; i < n; ++i) {
        if (!more || !parseByte(nextField(rest, more), fr.data[i])) return skip(LogSkip::BadData);
    }
    while (more) // the line may end with a comma, or empty columns up to D8
        if (!nextField(rest, more).empty()) return skip(LogSkip::BadData);
    fr.timeUs = static_cast<int64_t>(time);
    fr.hasTime = true;
    fr.id = id;
    fr.length = static_cast<uint8_t>(n);
    l.isFrame = true;
    return l;
}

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
    if (!parseUnsigned(s.substr(0, 4), 9999, y) || !parseUnsigned(s.substr(5, 2), 12, m) ||
        !parseUnsigned(s.substr(8, 2), 31, d) || m < 1 || d < 1)
        return false;
    int64_t day;
    if (!parseTimeOfDay(s.substr(11), day)) return false;
    const int64_t days =
        daysFromCivil(static_cast<int64_t>(y), static_cast<unsigned>(m), static_cast<unsigned>(d));
    us = days * 86400 * 1000000 + day;
    return true;
}

// Checks the numbers of a whole message and takes it.
LogLine message(N2kMessage m, uint64_t pgn, uint64_t priority, uint64_t source,
                uint64_t destination, uint64_t length) {
    if (priority > 7 || source > 255 || destination > 255) return skip(LogSkip::NotAFrame);
    if (pgn > 0x3FFFF) return skip(LogSkip::NotAFrame);
    if (pgn > 0x1FFFF) return skip(LogSkip::NotNmea2000);
    if (length > kTransportMaxBytes) return skip(LogSkip::BadData);
    if ((pgn >> 8 & 0xFF) < 240) pgn &= ~uint64_t{0xFF}; // a PDU1 number ends in 00
    m.pgn = static_cast<uint32_t>(pgn);
    m.priority = static_cast<uint8_t>(priority);
    m.source = static_cast<uint8_t>(source);
    m.destination = static_cast<uint8_t>(destination);
    m.length = static_cast<uint16_t>(length);
    LogLine l;
    l.isMessage = true;
    l.message = m;
    return l;
}

// "2011-11-24-22:42:04.388,2,127251,36,255,8,7d,0b,...": canboat's plain text, a message a line
// (time, priority, PGN, source, destination, length, bytes). Tools that convert frame logs write
// frames of fast packets this way too, eight bytes each.
LogLine parseCanboatLine(std::string_view rest) {
    N2kMessage m;
    bool more;
    if (!parseDateTime(nextField(rest, more), m.timeUs) || !more) return skip(LogSkip::NotAFrame);
    m.hasTime = true;
    uint64_t v[5]; // priority, PGN, source, destination, length
    for (uint64_t& x : v)
        if (!more || !parseUnsigned(nextField(rest, more), 1'000'000, x))
            return skip(LogSkip::NotAFrame);
    const uint64_t n = v[4];
    if (n > kTransportMaxBytes) return skip(LogSkip::BadData);
    uint64_t i = 0;
    for (; more; ++i) {
        uint8_t b;
        if (!parseByte(nextField(rest, more), b)) return skip(LogSkip::BadData);
        if (i < m.head.size()) m.head[i] = b;
    }
    if (i != n) return skip(LogSkip::BadData);
    m.mayBeFrame = n == 8;
    return message(m, v[1], v[0], v[2], v[3], n);
}

// "A173321.107 23FF7 1F513 012F3070002F30709F": Actisense N2K ASCII, "A" and the time of day
// (hhmmss.ddd), source, destination and priority in hex, the PGN in hex, the bytes.
LogLine parseActisenseLine(std::string_view rest) {
    N2kMessage m;
    std::string_view time = nextToken(rest).substr(1);
    if (time.size() < 6) return skip(LogSkip::NotAFrame);
    const std::string clock = std::string(time.substr(0, 2)) + ":" +
                              std::string(time.substr(2, 2)) + ":" + std::string(time.substr(4));
    if (!parseTimeOfDay(clock, m.timeUs)) return skip(LogSkip::NotAFrame);
    m.hasTime = m.timeOfDay = true;
    std::string_view addr = nextToken(rest), pgnTok = nextToken(rest), data = nextToken(rest);
    uint32_t a, pgn;
    if (addr.size() != 5 || !parseHex32(addr, a) || pgnTok.size() > 5 || !parseHex32(pgnTok, pgn))
        return skip(LogSkip::NotAFrame);
    if (!nextToken(rest).empty() || data.size() % 2 != 0) return skip(LogSkip::BadData);
    const size_t n = data.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        uint8_t b;
        if (!parseByte(data.substr(2 * i, 2), b)) return skip(LogSkip::BadData);
        if (i < m.head.size()) m.head[i] = b;
    }
    return message(m, pgn, a & 0xF, a >> 12, a >> 4 & 0xFF, n);
}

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
LogLine parseIkonvertLine(std::string_view rest) {
    if (const size_t star = rest.rfind('*'); star != std::string_view::npos)
        rest = rest.substr(0, star); // a checksum
    N2kMessage m;
    bool more;
    if (nextField(rest, more) != "!PDGY" || !more) return skip(LogSkip::NotAFrame);
    uint64_t v[4]; // PGN, priority, source, destination
    for (uint64_t& x : v)
        if (!parseUnsigned(nextField(rest, more), 1'000'000, x) || !more)
            return skip(LogSkip::NotAFrame);
    if (!parseDecimalTime(nextField(rest, more), 1000000, m.timeUs) || !more)
        return skip(LogSkip::NotAFrame);
    m.hasTime = true;
    std::string_view data = nextField(rest, more);
    if (more) return skip(LogSkip::NotAFrame);
    while (!data.empty() && data.back() == '=')
        data.remove_suffix(1);
    if (data.size() % 4 == 1) return skip(LogSkip::BadData);
    uint32_t acc = 0;
    int bits = 0;
    size_t n = 0;
    for (char c : data) {
        const int v6 = base64Value(c);
        if (v6 < 0) return skip(LogSkip::BadData);
        acc = acc << 6 | static_cast<uint32_t>(v6);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            if (n < m.head.size()) m.head[n] = static_cast<uint8_t>(acc >> bits);
            ++n;
        }
    }
    return message(m, v[0], v[1], v[2], v[3], n);
}

bool isHeaderLine(std::string_view line) {
    switch (line.front()) {
    case ';':
    case '#':
        return true;
    case '/':
        return startsWith(line, "//");
    case 'd':
    case 'b':
    case 'i':
    case 'n':
    case 'B':
    case 'E':
    case 'T':
        break; // the first letters of the headings below
    default:
        return false;
    }
    static constexpr std::string_view kHeads[] = {
        "date ",                     // Vector ASC
        "base ",                     //
        "internal events logged",    //
        "no internal events logged", //
        "Begin Triggerblock",        //
        "End TriggerBlock",          //
        "Time Stamp,",               // SavvyCAN's column titles
        "interface = ",              // older candump
    };
    for (std::string_view h : kHeads)
        if (startsWith(line, h)) return true;
    return false;
}

// The line candump -l writes, "(1436509052.249713) can0 09F80103#A0B1C2D3E4F50617", read in one
// pass: by far the commonest line of a long log. A line of any other shape, or with anything
// unusual (a blank other than one space, dots or a remote or CAN FD mark in the data, an
// identifier not of 8 digits, more than 8 bytes, more after the data), is left to the general
// reading, which gives the same answer for every line this one takes.
bool readCompactCandump(std::string_view line, LogLine& l) {
    const char* p = line.data();
    const char* const end = p + line.size();
    // "(seconds.fraction)"
    ++p;
    int64_t sec = 0;
    const char* const wholeStart = p;
    while (p < end && isDigit(*p)) {
        if (p - wholeStart == 12) return false; // more digits than any time has
        sec = sec * 10 + (*p++ - '0');
    }
    if (p == wholeStart || p == end) return false;
    int64_t frac = 0;
    if (*p == '.') {
        const char* const fracStart = ++p;
        while (p < end && isDigit(*p)) {
            if (p - fracStart == 9) return false;
            frac = frac * 10 + (*p++ - '0');
        }
        const long digits = p - fracStart;
        if (digits == 0 || digits > 9) return false;
        // Microseconds: the digits past the sixth are dropped.
        static constexpr int64_t kScale[] = {1000000, 100000, 10000, 1000, 100,
                                             10,      1,      10,    100,  1000};
        frac = digits <= 6 ? frac * kScale[digits] : frac / kScale[digits];
    }
    if (end - p < 2 || p[0] != ')' || p[1] != ' ') return false;
    p += 2;
    // The interface: anything up to the next space, but what another form starts with.
    const char* const iface = p;
    while (p < end && *p != ' ' && *p != '\t' && *p != ',' && *p != '#')
        ++p;
    if (p == iface || *iface == '<' || end - p < 10 || *p != ' ') return false;
    ++p;
    // "09F80103#" and at most 8 pairs of hexadecimal digits to the end of the line.
    uint32_t id = 0;
    for (int i = 0; i < 8; ++i) {
        const int h = hexValue(p[i]);
        if (h < 0) return false;
        id = id << 4 | static_cast<uint32_t>(h);
    }
    if (p[8] != '#' || id > 0x1FFFFFFF) return false;
    p += 9;
    const size_t digits = static_cast<size_t>(end - p);
    if (digits % 2 != 0 || digits > 16) return false;
    CanFrame& f = l.frame;
    for (size_t n = 0; n < digits / 2; ++n) {
        const int hi = hexValue(p[2 * n]), lo = hexValue(p[2 * n + 1]);
        if (hi < 0 || lo < 0) return false;
        f.data[n] = static_cast<uint8_t>(hi << 4 | lo);
    }
    f.timeUs = sec * 1000000 + frac;
    f.hasTime = true;
    f.id = id;
    f.length = static_cast<uint8_t>(digits / 2);
    l.isFrame = true;
    return true;
}

// A line without its blanks at either end, not empty: every form of log line.
LogLine parseTrimmed(std::string_view line) {
    if (isHeaderLine(line)) return skip(LogSkip::Header);
    if (line.front() == '!' || line.front() == '$') return parseIkonvertLine(line);
    if (line.size() > 1 && line.front() == 'A' && isDigit(line[1])) return parseActisenseLine(line);

    LogLine l;
    std::string_view rest = line;
    std::string_view first = nextToken(rest);
    // Comma-separated: canboat's plain text begins with a date, SavvyCAN's with a number.
    if (line.size() > 10 && line[4] == '-' && line[7] == '-' &&
        line.find(',') != std::string_view::npos)
        return parseCanboatLine(line);
    if (first.find(',') != std::string_view::npos) return parseSavvyFrame(line, l);
    if (first.front() == '(') {
        if (!parseCandumpTime(first, l.frame.timeUs)) return skip(LogSkip::NotAFrame);
        l.frame.hasTime = true;
    } else if (line.size() > 2 && line[2] == ':') {
        if (!parseTimeOfDay(first, l.frame.timeUs)) return skip(LogSkip::NotAFrame);
        l.frame.hasTime = l.frame.timeOfDay = true;
        return parseRawFrame(rest, l);
    } else if (isDigit(first.front())) {
        // A number first: a trace's message number, or the seconds of an ASC line.
        std::string_view second = nextToken(rest);
        if (first.back() == ')' || (first.find('.') == std::string_view::npos &&
                                    second.find('.') != std::string_view::npos))
            return parseTraceFrame(line, l);
        return parseAscFrame(line, l);
    } else {
        rest = line;
    }
    // candump: "IFACE ID#DATA", "IFACE ID [n] XX ..." or the older "[IFACE] <0xID> [n] xx ...".
    std::string_view probe = rest;
    const std::string_view a = nextToken(probe), b = nextToken(probe);
    if ((!a.empty() && a.front() == '<') || (!b.empty() && b.front() == '<'))
        return parseOldCandumpFrame(rest, l);
    if (b.find('#') != std::string_view::npos) return parseCompactFrame(b, l);
    return parseScreenFrame(rest, l);
}

// Trims the line; empty or too long lines are skipped.
bool trimLine(std::string_view& line, LogLine& out) {
    if (line.size() > kMaxLogLine) {
        out = skip(LogSkip::LineTooLong);
        return false;
    }
    while (!line.empty() && (isBlank(line.back()) || line.back() == '\r'))
        line.remove_suffix(1);
    while (!line.empty() && isBlank(line.front()))
        line.remove_prefix(1);
    if (line.empty()) {
        out = skip(LogSkip::EmptyLine);
        return false;
    }
    return true;
}

} // namespace

LogLine Parse_Log_Line(std::string_view line) {
    LogLine l;
    if (!trimLine(line, l)) return l;
    if (line.front() == '(' && readCompactCandump(line, l)) return l;
    return parseTrimmed(line);
}

namespace detail {

LogLine Parse_Log_Line_General(std::string_view line) {
    LogLine l;
    if (!trimLine(line, l)) return l;
    return parseTrimmed(line);
}

} // namespace detail

N2kId Decode_N2k_Id(uint32_t id) {
    N2kId n;
    n.priority = static_cast<uint8_t>(id >> 26 & 7);
    n.extendedDataPage = (id >> 25 & 1) != 0;
    n.dataPage = static_cast<uint8_t>(id >> 24 & 1);
    n.pduFormat = static_cast<uint8_t>(id >> 16);
    n.pduSpecific = static_cast<uint8_t>(id >> 8);
    n.source = static_cast<uint8_t>(id);
    n.pdu1 = n.pduFormat < 240;
    n.destination = n.pdu1 ? n.pduSpecific : 255;
    n.pgn = uint32_t{n.dataPage} << 16 | uint32_t{n.pduFormat} << 8 | (n.pdu1 ? 0 : n.pduSpecific);
    return n;
}

namespace detail {

FileStatus Read_Log_Lines(const std::string& path, LineSinkFn fn, void* ctx) {
    FileReader file;
    if (FileStatus err = file.Open(path, /*waitForWriter=*/true)) return err;
    constexpr size_t kChunk = size_t{1} << 16;
    std::vector<char> buf(kChunk + kMaxLogLine + 1);
    size_t have = 0;         // the start of a line not ended yet, at the front of buf
    bool discarding = false; // inside a line too long, reported already
    uint64_t lineNumber = 0;
    FileStatus status;
    for (;;) {
        size_t got = 0;
        if ((status = file.Read(buf.data() + have, kChunk, got)) || got == 0) break;
        const char* p = buf.data();
        const size_t end = have + got;
        size_t start = 0;
        while (const void* nl = std::memchr(p + start, '\n', end - start)) {
            const size_t len = static_cast<size_t>(static_cast<const char*>(nl) - (p + start));
            if (discarding)
                discarding = false;
            else
                fn(ctx, std::string_view(p + start, len), ++lineNumber);
            start += len + 1;
        }
        size_t rest = discarding ? 0 : end - start;
        if (rest > kMaxLogLine) {
            fn(ctx, std::string_view(p + start, kMaxLogLine + 1), ++lineNumber);
            discarding = true;
            rest = 0;
        }
        std::memmove(buf.data(), p + start, rest);
        have = rest;
    }
    if (have > 0 && !status) fn(ctx, std::string_view(buf.data(), have), ++lineNumber);
    return status;
}

} // namespace detail

} // namespace cf
