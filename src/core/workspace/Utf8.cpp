#include "core/workspace/Utf8.h"

namespace cf {

size_t Utf8_Sequence_Length(std::string_view s, size_t at) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(at);
    if (c < 0x80) return 1;
    size_t n;
    unsigned min;
    unsigned cp;
    if ((c & 0xE0) == 0xC0)
        n = 2, min = 0x80, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0)
        n = 3, min = 0x800, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0)
        n = 4, min = 0x10000, cp = c & 0x07;
    else
        return 0;
    if (at + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(at + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(at + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

size_t First_Invalid_Utf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const size_t n = Utf8_Sequence_Length(s, i);
        if (n == 0) return i;
        i += n;
    }
    return std::string_view::npos;
}

} // namespace cf
