#include "core/buslog/formats/LogText.h"

namespace cf::logtext {

// Digits after a decimal point as microseconds: "249713" -> 249713, "107" -> 107000.
bool Parse_Fraction(std::string_view s, int64_t& us) {
    if (s.empty() || s.size() > 9) return false;
    us = 0;
    int64_t scale = 100000;
    for (char c : s) {
        if (!Is_Digit(c)) return false;
        us += (c - '0') * scale;
        scale /= 10;
    }
    return true;
}

// "17:33:21.107" -> microseconds since midnight.
bool Parse_Time_Of_Day(std::string_view s, int64_t& us) {
    if (s.size() < 8 || s[2] != ':' || s[5] != ':') return false;
    auto two = [&](size_t at, int max, int& v) {
        if (!Is_Digit(s[at]) || !Is_Digit(s[at + 1])) return false;
        v = (s[at] - '0') * 10 + (s[at + 1] - '0');
        return v <= max;
    };
    int h, m, sec;
    if (!two(0, 23, h) || !two(3, 59, m) || !two(6, 60, sec)) return false;
    int64_t frac = 0;
    if (s.size() > 8) {
        if (s[8] != '.' && s[8] != ',') return false;
        if (!Parse_Fraction(s.substr(9), frac)) return false;
    }
    us = ((h * 60 + m) * 60 + sec) * int64_t{1000000} + frac;
    return true;
}

LogLine Skip_Line(LogSkip why) {
    LogLine l;
    l.skip = why;
    return l;
}

bool Equals_No_Case(std::string_view a, std::string_view b) {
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
bool Parse_Unsigned(std::string_view s, uint64_t max, uint64_t& v) {
    if (s.empty() || s.size() > 18) return false;
    v = 0;
    for (char c : s) {
        if (!Is_Digit(c)) return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    return v <= max;
}

// "12.5" in units of `unitUs` microseconds (1000000 for seconds, 1000 for milliseconds).
bool Parse_Decimal_Time(std::string_view s, int64_t unitUs, int64_t& us) {
    const size_t dot = s.find('.');
    uint64_t whole;
    if (!Parse_Unsigned(s.substr(0, dot), 1'000'000'000'000, whole)) return false;
    int64_t frac = 0; // microseconds of the fraction of a second
    if (dot != std::string_view::npos) {
        std::string_view digits = s.substr(dot + 1);
        if (digits.empty()) return false;
        if (digits.size() > 9) digits = digits.substr(0, 9);
        if (!Parse_Fraction(digits, frac)) return false;
    }
    us = static_cast<int64_t>(whole) * unitUs + frac * unitUs / 1000000;
    return true;
}

bool Is_Only_Hex(std::string_view s) {
    for (char c : s)
        if (Hex_Value(c) < 0) return false;
    return !s.empty();
}

// The data bytes of a frame from tokens (blank-separated) after its length: exactly `n` hex pairs.
// Remote marks the frame's own word for a remote request ("RTR"), empty when it has none.
LogLine Frame_Bytes(std::string_view rest, uint32_t id, uint64_t n, LogLine l,
                    std::string_view remote) {
    if (n > 8) return Skip_Line(LogSkip::BadData);
    CanFrame& f = l.frame;
    for (uint64_t i = 0; i < n; ++i) {
        std::string_view tok = Next_Token(rest);
        if (i == 0 && !remote.empty() && tok == remote) return Skip_Line(LogSkip::RemoteRequest);
        if (!Parse_Byte(tok, f.data[i])) return Skip_Line(LogSkip::BadData);
    }
    if (n == 0 && !remote.empty() && Next_Token(rest) == remote)
        return Skip_Line(LogSkip::RemoteRequest);
    f.id = id;
    f.length = static_cast<uint8_t>(n);
    l.isFrame = true;
    return l;
}

// Checks the numbers of a whole message and takes it.
LogLine Message_Line(N2kMessage m, uint64_t pgn, uint64_t priority, uint64_t source,
                     uint64_t destination, uint64_t length) {
    if (priority > 7 || source > 255 || destination > 255) return Skip_Line(LogSkip::NotAFrame);
    if (pgn > 0x3FFFF) return Skip_Line(LogSkip::NotAFrame);
    if (pgn > 0x1FFFF) return Skip_Line(LogSkip::NotNmea2000);
    if (length > kTransportMaxBytes) return Skip_Line(LogSkip::BadData);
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

} // namespace cf::logtext
