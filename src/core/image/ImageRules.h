#pragma once
// The small rules both image steps share: data page, numbers, yes values, bit rates, checksum.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cf::image {

// The PGN with bit 16 set when the data page is 1 and the PGN is not negative; otherwise the PGN
// unchanged (a PGN that already has bit 16 keeps it).
inline int32_t Apply_Data_Page(int32_t dataPage, int32_t pgn) {
    return dataPage == 1 && pgn >= 0 ? (pgn | 0x10000) : pgn;
}

// The identifier of a row: (Apply_Data_Page(data page, PGN) << 8) + source address, in 32-bit
// unsigned arithmetic.
inline uint32_t Cob_Id(int32_t dataPage, int32_t pgn, int32_t source) {
    return (static_cast<uint32_t>(Apply_Data_Page(dataPage, pgn)) << 8) +
           static_cast<uint32_t>(source);
}

// The strict number reading: the number rule, where a missing value (null) and a text that is
// not a number both give nothing; the caller turns that into the error that stops the build.
std::optional<int32_t> Int_Or_Error(const char* text);

// "Y" or "y"; nothing else (" Y", "YES" and the empty text are not yes values).
inline bool Is_Yes_Value(std::string_view text) {
    return text.size() == 1 && (text[0] == 'Y' || text[0] == 'y');
}

// BaudRateCAN (0..8) to bit/s; any other value gives 250000.
uint32_t Can_Bit_Rate(int32_t baudRateCan);

// The sum of the bytes, each unsigned, modulo 2^32.
uint32_t Checksum(const uint8_t* bytes, size_t count);

// A value from a configuration file made fit for a one-line message: quoted, control characters
// escaped, long texts cut.
std::string Quote_Value(std::string_view text);

} // namespace cf::image
