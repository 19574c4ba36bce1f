// Splitting a parameter string into arguments, on any text: never crashes, no argument keeps a
// quote, and quoting the arguments again gives back the same arguments.
#include "core/update/Arguments.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args = cf::Split_Arguments(text);
    std::string again;
    for (const std::string& a : args) {
        if (a.find('"') != std::string::npos) std::abort();
        again += (again.empty() ? "\"" : " \"") + a + "\"";
    }
    if (cf::Split_Arguments(again) != args) std::abort();
    return 0;
}
