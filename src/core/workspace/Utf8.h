#pragma once
// UTF-8 as the files and names of a configuration hold it.

#include <cstddef>
#include <string_view>

namespace cf {

// The length of the well-formed UTF-8 sequence that starts at `at` (1 to 4 bytes), or 0 when
// none does: a stray continuation byte, a cut or overlong sequence, a surrogate or a code point
// beyond U+10FFFF.
size_t Utf8_Sequence_Length(std::string_view s, size_t at);

// The position of the first byte that starts no well-formed sequence, or npos.
size_t First_Invalid_Utf8(std::string_view s);

} // namespace cf
