// candump of Linux can-utils: "(1436509052.249713) can0 09F80103#A0B1C2D3E4F50617" (-l / -L),
// "can0  09F80103   [8]  A0 B1 ..." (the screen form, also after a "(time)" of -t a) and the
// older "<0x09f80103> [8] a0 b1 ...", perhaps after the interface.

#include "core/buslog/formats/LogFormat.h"
#include "core/buslog/formats/LogText.h"

namespace cf {

using namespace logtext;

namespace {

// "(1436509052.249713)" -> microseconds.
bool parseCandumpTime(std::string_view s, int64_t& us) {
    if (s.size() < 3 || s.front() != '(' || s.back() != ')') return false;
    s = s.substr(1, s.size() - 2);
    size_t dot = s.find('.');
    std::string_view whole = s.substr(0, dot);
    if (whole.empty() || whole.size() > 12) return false;
    int64_t sec = 0;
    for (char c : whole) {
        if (!Is_Digit(c)) return false;
        sec = sec * 10 + (c - '0');
    }
    int64_t frac = 0;
    if (dot != std::string_view::npos && !Parse_Fraction(s.substr(dot + 1), frac)) return false;
    us = sec * 1000000 + frac;
    return true;
}

// An identifier token of candump: 3 hex digits for 11 bits, 8 for 29 bits (error frames carry
// the error flag, bit 29).
bool candumpId(std::string_view tok, LogLine& out, uint32_t& id) {
    if (!Parse_Hex32(tok, id) || (tok.size() != 3 && tok.size() != 8)) {
        out = Skip_Line(LogSkip::NotAFrame);
        return false;
    }
    if (tok.size() == 3) {
        out = Skip_Line(LogSkip::StandardId);
        return false;
    }
    if (id > 0x1FFFFFFF) {
        out = Skip_Line(id & 0x20000000 ? LogSkip::ErrorFrame : LogSkip::NotAFrame);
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
    if (!data.empty() && data[0] == '#') return Skip_Line(LogSkip::CanFd);
    if (!data.empty() && (data[0] == 'R' || data[0] == 'r'))
        return Skip_Line(LogSkip::RemoteRequest);
    CanFrame& f = l.frame;
    size_t n = 0;
    for (size_t i = 0; i < data.size();) {
        if (data[i] == '.') { // candump may separate the bytes with dots
            ++i;
            continue;
        }
        if (n == 8 || i + 1 >= data.size() || !Parse_Byte(data.substr(i, 2), f.data[n]))
            return Skip_Line(LogSkip::BadData);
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
    if (tok.size() < 3 || tok.front() != '[' || tok.back() != ']')
        return Skip_Line(LogSkip::NotAFrame);
    std::string_view count = tok.substr(1, tok.size() - 2);
    if (count.size() > 2 || !Is_Digit(count[0]) || (count.size() == 2 && !Is_Digit(count[1])))
        return Skip_Line(LogSkip::NotAFrame);
    // CAN FD lengths are printed with two digits.
    if (count.size() == 2) return Skip_Line(LogSkip::CanFd);
    const int n = count[0] - '0';
    if (n > 8) return Skip_Line(LogSkip::BadData);
    CanFrame& f = l.frame;
    for (int i = 0; i < n; ++i) {
        tok = Next_Token(rest);
        if (i == 0 && tok == "remote") return Skip_Line(LogSkip::RemoteRequest);
        if (!Parse_Byte(tok, f.data[i])) return Skip_Line(LogSkip::BadData);
    }
    if (n == 0 && Next_Token(rest) == "remote") return Skip_Line(LogSkip::RemoteRequest);
    f.id = id;
    f.length = static_cast<uint8_t>(n);
    l.isFrame = true;
    return l;
}

// "can0  09F80103   [8]  A0 B1 C2 ...", candump's screen form; `rest` starts after the time.
LogLine parseScreenFrame(std::string_view rest, LogLine l) {
    std::string_view iface = Next_Token(rest);
    if (iface.empty()) return Skip_Line(LogSkip::NotAFrame);
    // The identifier is the token before "[n]"; candump -x puts direction and flags between.
    std::string_view idTok, tok;
    for (int guard = 0;; ++guard) {
        tok = Next_Token(rest);
        if (tok.empty() || guard > 6) return Skip_Line(LogSkip::NotAFrame);
        if (tok.front() == '[') break;
        idTok = tok;
    }
    uint32_t id;
    if (!candumpId(idTok, l, id)) return l;
    return parseCountAndData(tok, rest, id, l);
}

// "<0x09f80103> [8] a0 b1 c2 ...", older candump versions, perhaps after the interface.
LogLine parseOldCandumpFrame(std::string_view rest, LogLine l) {
    std::string_view tok = Next_Token(rest);
    if (!tok.empty() && tok.front() != '<') tok = Next_Token(rest);
    if (tok.size() < 5 || tok.substr(0, 3) != "<0x" || tok.back() != '>')
        return Skip_Line(LogSkip::NotAFrame);
    uint32_t id;
    if (!candumpId(tok.substr(3, tok.size() - 4), l, id)) return l;
    return parseCountAndData(Next_Token(rest), rest, id, l);
}

// A time in brackets (or none), then "IFACE ID#DATA", "IFACE ID [n] XX ..." or the older
// "[IFACE] <0xID> [n] xx ...".
bool claims(std::string_view line) {
    if (line.front() == '(') return true;
    return !(line.size() > 2 && line[2] == ':') && !Is_Digit(line.front());
}

LogLine parse(std::string_view line, std::vector<uint8_t>*) {
    LogLine l;
    std::string_view rest = line;
    if (line.front() == '(') {
        if (!parseCandumpTime(Next_Token(rest), l.frame.timeUs))
            return Skip_Line(LogSkip::NotAFrame);
        l.frame.hasTime = true;
    }
    std::string_view probe = rest;
    const std::string_view a = Next_Token(probe), b = Next_Token(probe);
    if ((!a.empty() && a.front() == '<') || (!b.empty() && b.front() == '<'))
        return parseOldCandumpFrame(rest, l);
    if (b.find('#') != std::string_view::npos) return parseCompactFrame(b, l);
    return parseScreenFrame(rest, l);
}

constexpr std::string_view kHeadings[] = {"interface = "}; // older candump

} // namespace

// The line candump -l writes, "(1436509052.249713) can0 09F80103#A0B1C2D3E4F50617", read in one
// pass: by far the commonest line of a long log. A line of any other shape, or with anything
// unusual (a blank other than one space, dots or a remote or CAN FD mark in the data, an
// identifier not of 8 digits, more than 8 bytes, more after the data), is left to the general
// reading, which gives the same answer for every line this one takes.
bool detail::Read_Candump_Quick(std::string_view line, LogLine& l) {
    const char* p = line.data();
    const char* const end = p + line.size();
    // "(seconds.fraction)"
    ++p;
    int64_t sec = 0;
    const char* const wholeStart = p;
    while (p < end && Is_Digit(*p)) {
        if (p - wholeStart == 12) return false; // more digits than any time has
        sec = sec * 10 + (*p++ - '0');
    }
    if (p == wholeStart || p == end) return false;
    int64_t frac = 0;
    if (*p == '.') {
        const char* const fracStart = ++p;
        while (p < end && Is_Digit(*p)) {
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
        const int h = Hex_Value(p[i]);
        if (h < 0) return false;
        id = id << 4 | static_cast<uint32_t>(h);
    }
    if (p[8] != '#' || id > 0x1FFFFFFF) return false;
    p += 9;
    const size_t digits = static_cast<size_t>(end - p);
    if (digits % 2 != 0 || digits > 16) return false;
    CanFrame& f = l.frame;
    for (size_t n = 0; n < digits / 2; ++n) {
        const int hi = Hex_Value(p[2 * n]), lo = Hex_Value(p[2 * n + 1]);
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

const LogFormat kCandumpFormat{"candump", claims, parse, kHeadings};

} // namespace cf
