// The version answer of the maker's server, as any bytes: Conv_Version and the decision.
#include "core/lang/Version.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view answer(reinterpret_cast<const char*>(data), size);
    bool newer = cf::Is_Newer_Version(answer, "2.003");
    // A newer answer names a readable version larger than ours.
    std::string_view trimmed = answer;
    while (!trimmed.empty() && static_cast<unsigned char>(trimmed.front()) <= 0x20)
        trimmed.remove_prefix(1);
    while (!trimmed.empty() && static_cast<unsigned char>(trimmed.back()) <= 0x20)
        trimmed.remove_suffix(1);
    if (newer && cf::Conv_Version(trimmed) <= 2003) __builtin_trap();
    return 0;
}
