/*
 * Turns text into a 32-bit signed number in one scan from left to right, giving no value as soon
 * as a character or the size breaks the rule.
 */
#include "core/workspace/NumberRule.h"

namespace cf {

namespace {
int digitValue(char c, bool hex) {
    if (c >= '0' && c <= '9') return c - '0';
    if (hex && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

std::optional<int32_t> Parse_Int(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // A sign or a prefix alone, such as "-" or "0x", is no number.
    if (i == s.size()) return std::nullopt;
    // The size is gathered as a positive value, so 2147483648 passes only after a minus sign. The
    // test after each digit also keeps the 64-bit value from overflowing on long input.
    const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
    const int base = hex ? 16 : 10;
    int64_t value = 0;
    for (; i < s.size(); ++i) {
        int d = digitValue(s[i], hex);
        if (d < 0) return std::nullopt;
        value = value * base + d;
        if (value > limit) return std::nullopt;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

} // namespace cf
