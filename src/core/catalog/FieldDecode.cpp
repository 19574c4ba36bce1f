#include "core/catalog/FieldDecode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace cf {

namespace {

constexpr const char* kNotAvailable = "not available";
constexpr const char* kErrorCode = "error";
constexpr const char* kMissing = "missing";

// A value without a number; the 0 means nothing, and readers must look at the state first.
FieldValue word(ValueState s, const char* text) {
    return {s, 0, text};
}

// Decimals for a resolution: 7 for 1e-7, 2 for 0.01, 0 for 1 or more.
int decimalsFor(double resolution) {
    if (!(resolution > 0) || resolution >= 1) return 0;
    // The logarithm of a power of ten may land a hair above the whole number, and ceil would then
    // add a decimal. Taking off 1e-9 keeps 0.01 at 2.
    int d = static_cast<int>(std::ceil(-std::log10(resolution) - 1e-9));
    return d < 0 ? 0 : d > 16 ? 16 : d;
}

// Printable ASCII as is, other bytes of a single-byte string as their Latin-1 UTF-8 form, control
// characters as '?'.
void appendLatin1(std::string& out, uint8_t c) {
    if (c < 0x20 || c == 0x7F) {
        out += '?';
    } else if (c < 0x80) {
        out += static_cast<char>(c);
    } else {
        // Two bytes cover the whole upper half of Latin-1: 0xE9 becomes 0xC3 0xA9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Has forms of one to three bytes, so the code must not exceed 0xFFFF. For example 0x20AC becomes
// E2 82 AC.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// A fixed string without its padding (0xFF, 0x00, '@' or spaces at its end); it ends at the
// first 0x00 or 0xFF.
std::string fixedString(std::span<const uint8_t> bytes) {
    std::size_t n = 0;
    while (n < bytes.size() && bytes[n] != 0x00 && bytes[n] != 0xFF)
        ++n;
    // Runs after the cut at the terminator, so padding in front of it goes as well: "AB@@"
    // followed by 0x00 gives "AB". An '@' or space between other characters stays.
    while (n > 0 && (bytes[n - 1] == '@' || bytes[n - 1] == ' '))
        --n;
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        appendLatin1(out, bytes[i]);
    return out;
}

// Two upper-case digits a byte, separated by spaces and in payload order: 0x1F, 0x00 gives "1F
// 00".
std::string hexBytes(std::span<const uint8_t> bytes) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (uint8_t b : bytes) {
        if (!out.empty()) out += ' ';
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

std::string withUnit(std::string number, std::string_view unit) {
    if (!unit.empty()) {
        number += ' ';
        number += unit;
    }
    return number;
}

// "2024-03-01" for days since 1970-01-01 (the civil calendar, proleptic Gregorian).
std::string dateText(int64_t days) {
    // Moves day 0 to 0000-03-01. With years that start in March the leap day falls at the end of
    // the year, so month lengths follow one formula. Day 19783 becomes 739251: era 5, day 8766 of
    // the era, year 24 of it, day 0 of the year, hence 2024-03-01.
    days += 719468;
    // Division truncates towards zero, so negative days are shifted first to round down to the
    // earlier 400-year era.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the March-based year that began before them, so the calendar
    // year is one more.
    if (m <= 2) ++y;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld", static_cast<long long>(y),
                  static_cast<long long>(m), static_cast<long long>(d));
    return buf;
}

// "13:45:07.5" for seconds since midnight, with the decimals of the resolution.
std::string timeText(double seconds, double resolution) {
    // 49507.5 splits into 49507 whole seconds, shown as 13:45:07, and a fraction of 0.5. Hours are
    // not wrapped at 24.
    const int64_t whole = static_cast<int64_t>(std::floor(seconds));
    std::string frac = Format_Field_Number(seconds - static_cast<double>(whole), resolution);
    char buf[80];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(whole / 3600),
                  static_cast<long long>(whole / 60 % 60), static_cast<long long>(whole % 60));
    std::string out = buf;
    // The fraction comes as "0.5" and loses its leading 0; a whole second gives just "0" and adds
    // nothing.
    if (frac.size() > 1 && frac[0] == '0' && frac[1] == '.') out += frac.substr(1);
    return out;
}

FieldValue decodeString(PgnField f, std::span<const uint8_t> data, int bitOffset) {
    if (bitOffset % 8 != 0) return word(ValueState::NoValue, "");
    const std::size_t at = static_cast<std::size_t>(bitOffset / 8);
    if (at >= data.size()) return word(ValueState::Missing, kMissing);
    std::span<const uint8_t> rest = data.subspan(at);
    FieldValue v;
    v.state = ValueState::Text;
    switch (f.Type()) {
    case FieldType::STRING_FIX: {
        const std::size_t n = static_cast<std::size_t>(f.Bit_Length() / 8);
        if (rest.size() < n) return word(ValueState::Missing, kMissing);
        v.text = fixedString(rest.first(n));
        return v;
    }
    case FieldType::STRING_LZ: {
        const std::size_t n = rest[0];
        if (rest.size() < 1 + n) return word(ValueState::Missing, kMissing);
        v.text = fixedString(rest.subspan(1, n));
        return v;
    }
    case FieldType::STRING_LAU: {
        if (rest.size() < 2) return word(ValueState::Missing, kMissing);
        const std::size_t n = rest[0];
        if (n < 2) {
            v.text.clear();
            return v;
        }
        if (rest.size() < n) return word(ValueState::Missing, kMissing);
        std::span<const uint8_t> body = rest.subspan(2, n - 2);
        if (rest[1] == 0) { // UTF-16, little-endian
            for (std::size_t i = 0; i + 1 < body.size(); i += 2) {
                const uint32_t cp = body[i] | (static_cast<uint32_t>(body[i + 1]) << 8);
                if (cp == 0) break;
                appendUtf8(v.text, cp);
            }
        } else {
            v.text = fixedString(body);
        }
        return v;
    }
    default:
        return word(ValueState::NoValue, "");
    }
}

} // namespace

// States without a fixed word, whose own text is shown, give "". The pointers are to literals, so
// callers need not copy or free them.
const char* Value_State_Word(ValueState s) {
    switch (s) {
    case ValueState::NotAvailable:
        return kNotAvailable;
    case ValueState::Error:
        return kErrorCode;
    case ValueState::Missing:
        return kMissing;
    case ValueState::Cut:
        return "cut";
    case ValueState::Outside:
        return "outside";
    case ValueState::Unknown:
        return "unknown";
    case ValueState::NotSeen:
        return "not seen";
    default:
        return "";
    }
}

// Collects bits from the least significant upwards, lower bytes first. From 0x34 0x12 at offset 4
// and length 8, the first byte gives 3, the second adds 0x120, and the mask leaves 0x23. The
// caller must make sure the range lies within the data and is at most 64 bits long.
uint64_t Read_Bits(std::span<const uint8_t> data, int bitOffset, int bitLength) {
    uint64_t v = 0;
    int got = 0;
    std::size_t byte = static_cast<std::size_t>(bitOffset >> 3);
    int shift = bitOffset & 7;
    while (got < bitLength) {
        const uint64_t b = static_cast<uint64_t>(data[byte] >> shift);
        v |= b << got;
        got += 8 - shift;
        shift = 0;
        ++byte;
    }
    // The last byte may bring bits beyond the field, which are masked off. A shift by 64 is
    // undefined, so a full-width field skips the mask.
    if (bitLength < 64) v &= (uint64_t{1} << bitLength) - 1;
    return v;
}

std::string Format_Field_Number(double value, double resolution) {
    const int decimals = decimalsFor(resolution);
    // Not more digits than a double holds.
    const double mag = std::fabs(value);
    // An infinite value (a float's bits can hold one) prints as "inf" without counting digits.
    const int intDigits =
        std::isfinite(mag) && mag >= 1 ? static_cast<int>(std::floor(std::log10(mag))) + 1 : 1;
    int d = decimals;
    if (d + intDigits > 15) d = intDigits >= 15 ? 0 : 15 - intDigits;
    // to_chars prints as printf's "%.*f" does, without its cost.
    // Room for the largest double in full (309 digits) with its decimals.
    char buf[352];
    char* end = buf;
    if (auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, d);
        r.ec == std::errc())
        end = r.ptr;
    else
        end = buf + std::min<int>(std::snprintf(buf, sizeof buf, "%.*f", d, value),
                                  int(sizeof buf) - 1);
    if (std::memchr(buf, '.', static_cast<std::size_t>(end - buf))) {
        while (end[-1] == '0')
            --end;
        if (end[-1] == '.') --end;
    }
    if (end - buf == 2 && buf[0] == '-' && buf[1] == '0') return "0";
    return std::string(buf, end);
}

FieldValue Decode_Field(PgnField f, std::span<const uint8_t> data, int bitOffset) {
    const FieldType t = f.Type();
    if (t == FieldType::STRING_FIX || t == FieldType::STRING_LZ || t == FieldType::STRING_LAU)
        return decodeString(f, data, bitOffset);
    const int n = f.Bit_Length();
    if (n == 0) return word(ValueState::NoValue, "");
    if (bitOffset < 0 ||
        static_cast<std::size_t>(bitOffset) + static_cast<std::size_t>(n) > data.size() * 8)
        return word(ValueState::Missing, kMissing);
    if (t == FieldType::RESERVED || t == FieldType::SPARE)
        return word(ValueState::NoValue, t == FieldType::RESERVED ? "reserved" : "spare");
    if (n > 64 || t == FieldType::BINARY || t == FieldType::VARIABLE) {
        if (bitOffset % 8 != 0 || n % 8 != 0) return word(ValueState::NoValue, "");
        FieldValue v{ValueState::Text, 0,
                     hexBytes(data.subspan(static_cast<std::size_t>(bitOffset / 8),
                                           static_cast<std::size_t>(n / 8)))};
        return v;
    }
    const uint64_t raw = Read_Bits(data, bitOffset, n);
    if (t == FieldType::ISO_NAME) {
        char buf[24];
        std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(raw));
        return {ValueState::Text, 0, buf};
    }
    if (t == FieldType::LOOKUP) {
        if (auto name = f.Lookup_Name(raw))
            return {ValueState::Number, static_cast<double>(raw), std::string(*name)};
    }

    // The special codes.
    const bool isSigned = f.Is_Signed();
    const uint64_t allOnes = n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
    const uint64_t maxCode = isSigned ? allOnes >> 1 : allOnes;
    if (n >= 2) { // a single bit is a plain yes or no
        if (raw == maxCode) return word(ValueState::NotAvailable, kNotAvailable);
        if (maxCode >= 7 && raw == maxCode - 1) return word(ValueState::Error, kErrorCode);
    }

    if (t == FieldType::BITLOOKUP) {
        std::string names;
        for (int bit = 0; bit < n; ++bit) {
            if (!((raw >> bit) & 1)) continue;
            if (!names.empty()) names += ", ";
            auto name = f.Bit_Name(static_cast<unsigned>(bit));
            names += name ? std::string(*name) : "bit " + std::to_string(bit);
        }
        return {ValueState::Number, static_cast<double>(raw), names};
    }
    if (t == FieldType::FLOAT && n == 32) {
        const uint32_t bits = static_cast<uint32_t>(raw);
        float fl;
        std::memcpy(&fl, &bits, sizeof fl);
        const double value = fl;
        // A float that is no number is not available; an infinite one is out of any range.
        if (std::isnan(value)) return word(ValueState::NotAvailable, kNotAvailable);
        if (std::isinf(value)) return word(ValueState::Error, kErrorCode);
        return {ValueState::Number, value, withUnit(Format_Field_Number(value, 1e-6), f.Unit())};
    }

    int64_t value = static_cast<int64_t>(raw);
    if (isSigned && n < 64 && (raw >> (n - 1)) & 1) value = static_cast<int64_t>(raw | ~allOnes);
    double number = static_cast<double>(value) + f.def->offset;
    const double resolution = f.def->resolution > 0 ? f.def->resolution : 1;
    number *= resolution;
    if (t == FieldType::LOOKUP) // a value the table does not name
        return {ValueState::Number, number, std::to_string(raw)};
    if (t == FieldType::DATE) return {ValueState::Number, number, dateText(value)};
    if (t == FieldType::TIME) return {ValueState::Number, number, timeText(number, resolution)};
    if (t == FieldType::MMSI) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%09llu", static_cast<unsigned long long>(raw));
        return {ValueState::Number, number, buf};
    }
    return {ValueState::Number, number,
            withUnit(Format_Field_Number(number, resolution), f.Unit())};
}

} // namespace cf
