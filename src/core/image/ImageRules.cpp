/*
 * Turns configuration values into numbers, bit rates, sums and quoted message text; each function
 * works from its arguments alone and keeps no state.
 */
#include "core/image/ImageRules.h"

#include "core/editors/ReceiveCellRules.h"
#include "core/workspace/NumberRule.h"

namespace cf::image {

std::optional<int32_t> Int_Or_Error(const char* text) {
    if (!text) return std::nullopt;
    return Parse_Int(text);
}

uint32_t Can_Bit_Rate(int32_t baudRateCan) {
    static constexpr uint32_t kRates[] = {10000,  20000,  50000,  100000, 125000,
                                          250000, 500000, 800000, 1000000};
    // This check keeps the index inside the table: 8 gives 1000000, while 9 and -1 get 250000, the
    // same as code 5.
    if (baudRateCan < 0 || baudRateCan > 8) return 250000;
    return kRates[baudRateCan];
}

uint32_t Checksum(const uint8_t* bytes, size_t count) {
    uint32_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += bytes[i];
    return sum;
}

std::string Quote_Value(std::string_view text) {
    return '"' + Text_Excerpt(text) + '"';
}

} // namespace cf::image
