// The image decoder of "cf40718 inspect" on arbitrary bytes.
#include "core/image/ImageDecoder.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cf::image::Inspection r =
        cf::image::Inspect_Image(std::string_view(reinterpret_cast<const char*>(data), size));
    if (r.kind == cf::image::ImageKind::Unknown && r.Consistent()) __builtin_trap();
    return 0;
}
