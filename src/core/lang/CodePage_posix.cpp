#include "core/lang/CodePage.h"

#include <cerrno>
#include <iconv.h>

namespace cf {

// glibc's iconv.
std::optional<std::string> Code_Page_To_Utf8(std::string_view in, const char* encoding) {
    iconv_t cd = ::iconv_open("UTF-8", encoding);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    out.resize(in.size() * 3 + 16); // worst case: every byte or pair becomes three bytes
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    bool ok = true;
    while (srcLeft > 0) {
        if (::iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) {
            if (errno == E2BIG) {
                size_t used = out.size() - dstLeft;
                out.resize(out.size() * 2);
                dst = out.data() + used;
                dstLeft = out.size() - used;
                continue;
            }
            ok = false; // EILSEQ or EINVAL: not text in this encoding
            break;
        }
    }
    ::iconv_close(cd);
    if (!ok) return std::nullopt;
    out.resize(out.size() - dstLeft);
    return out;
}

} // namespace cf
