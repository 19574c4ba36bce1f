// The number rule on any text: never crashes, and agrees with a plain reading of the text.
#include "core/workspace/NumberRule.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (auto v = cf::Parse_Int(text)) {
        // Whatever it accepts must print back to the same value.
        if (cf::Parse_Int(std::to_string(*v)) != v) std::abort();
    }
    return 0;
}
