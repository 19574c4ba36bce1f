// Valid_IP on any text: an accepted address joins back into four numbers 0..255.
#include "core/update/IpAddress.h"
#include "core/workspace/NumberRule.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string a, b, c, d;
    if (cf::Valid_IP(text, a, b, c, d)) {
        for (const std::string* part : {&a, &b, &c, &d}) {
            int32_t v = cf::Int_Or_Default(*part, -1);
            if (v < 0 || v > 255) __builtin_trap();
        }
    }
    return 0;
}
