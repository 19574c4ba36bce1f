#pragma once
// Reading the text of a log line: tokens, fields, hexadecimal and decimal numbers, times. Shared
// by the formats of this folder.

#include "core/buslog/BusLog.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace cf::logtext {

inline bool Is_Blank(char c) {
    return c == ' ' || c == '\t';
}

// The value of every byte as a hexadecimal digit, -1 for what is none.
inline constexpr std::array<int8_t, 256> kHexDigits = [] {
    std::array<int8_t, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[static_cast<size_t>(c)] = c >= '0' && c <= '9'   ? static_cast<int8_t>(c - '0')
                                    : c >= 'A' && c <= 'F' ? static_cast<int8_t>(c - 'A' + 10)
                                    : c >= 'a' && c <= 'f' ? static_cast<int8_t>(c - 'a' + 10)
                                                           : int8_t{-1};
    return t;
}();

inline int Hex_Value(char c) {
    return kHexDigits[static_cast<unsigned char>(c)];
}

inline bool Is_Digit(char c) {
    return c >= '0' && c <= '9';
}

// Splits off the next blank-separated token; empty at the end of the text.
inline std::string_view Next_Token(std::string_view& rest) {
    size_t i = 0;
    while (i < rest.size() && Is_Blank(rest[i]))
        ++i;
    size_t j = i;
    while (j < rest.size() && !Is_Blank(rest[j]))
        ++j;
    std::string_view tok = rest.substr(i, j - i);
    rest.remove_prefix(j);
    return tok;
}

// A hexadecimal number of 1..8 digits.
inline bool Parse_Hex32(std::string_view s, uint32_t& v) {
    if (s.empty() || s.size() > 8) return false;
    v = 0;
    for (char c : s) {
        int h = Hex_Value(c);
        if (h < 0) return false;
        v = v << 4 | static_cast<uint32_t>(h);
    }
    return true;
}

inline bool Parse_Byte(std::string_view s, uint8_t& b) {
    if (s.size() != 2) return false;
    int hi = Hex_Value(s[0]), lo = Hex_Value(s[1]);
    if (hi < 0 || lo < 0) return false;
    b = static_cast<uint8_t>(hi << 4 | lo);
    return true;
}

inline bool Starts_With(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

bool Equals_No_Case(std::string_view a, std::string_view b);

// Splits off the next comma-separated field (blanks around it removed); `more` is false once the
// last field was taken.
inline std::string_view Next_Field(std::string_view& rest, bool& more) {
    const size_t comma = rest.find(',');
    std::string_view f = rest.substr(0, comma);
    more = comma != std::string_view::npos;
    rest = more ? rest.substr(comma + 1) : std::string_view();
    while (!f.empty() && Is_Blank(f.front()))
        f.remove_prefix(1);
    while (!f.empty() && Is_Blank(f.back()))
        f.remove_suffix(1);
    return f;
}

bool Is_Only_Hex(std::string_view s);

// A decimal number of 1..18 digits, at most `max`.
bool Parse_Unsigned(std::string_view s, uint64_t max, uint64_t& v);

// Digits after a decimal point as microseconds: "249713" -> 249713, "107" -> 107000.
bool Parse_Fraction(std::string_view s, int64_t& us);

// "17:33:21.107" -> microseconds since midnight.
bool Parse_Time_Of_Day(std::string_view s, int64_t& us);

// "12.5" in units of `unitUs` microseconds (1000000 for seconds, 1000 for milliseconds).
bool Parse_Decimal_Time(std::string_view s, int64_t unitUs, int64_t& us);

// A line that gives no frame, and why.
LogLine Skip_Line(LogSkip why);

// The data bytes of a frame from tokens (blank-separated) after its length: exactly `n` hex pairs.
// Remote marks the frame's own word for a remote request ("RTR"), empty when it has none.
LogLine Frame_Bytes(std::string_view rest, uint32_t id, uint64_t n, LogLine l,
                    std::string_view remote = {});

// Checks the numbers of a whole message and takes it.
LogLine Message_Line(N2kMessage m, uint64_t pgn, uint64_t priority, uint64_t source,
                     uint64_t destination, uint64_t length);

// Keeps byte `i` of a message: in its head when it is one of the first, and in `bytes`.
inline void Keep_Message_Byte(N2kMessage& m, std::vector<uint8_t>* bytes, size_t i, uint8_t b) {
    if (i < m.head.size()) m.head[i] = b;
    if (bytes) bytes->push_back(b);
}

} // namespace cf::logtext
