#pragma once
// The one number rule for every number typed by the user or read from a configuration file.

#include <cstdint>
#include <optional>
#include <string_view>

namespace cf {

// Optional leading blanks, an optional sign, then decimal digits, or hexadecimal digits after
// "$", "x", "X", "0x" or "0X"; nothing after the digits; 32-bit signed range.
std::optional<int32_t> Parse_Int(std::string_view text);

// The number, or `def` when the text is not a number by the rule above.
inline int32_t Int_Or_Default(std::string_view text, int32_t def) {
    auto v = Parse_Int(text);
    return v ? *v : def;
}

} // namespace cf
