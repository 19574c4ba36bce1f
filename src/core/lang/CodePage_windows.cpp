#include "core/lang/CodePage.h"

#include <cstring>
#include <windows.h>

namespace cf {

namespace {

struct Named {
    const char* name;
    UINT codePage;
};
constexpr Named kCodePages[] = {
    {"UTF-8", CP_UTF8}, {"UTF-16LE", 1200},    {"UTF-16BE", 1201},    {"WINDOWS-1252", 1252},
    {"CP1252", 1252},   {"ISO-8859-1", 28591}, {"ISO-8859-2", 28592}, {"ISO-8859-15", 28605},
    {"CP437", 437},     {"SHIFT_JIS", 932},    {"SHIFT-JIS", 932},    {"CP932", 932},
};

std::optional<UINT> codePageOf(const char* encoding) {
    for (const auto& n : kCodePages)
        if (_stricmp(n.name, encoding) == 0) return n.codePage;
    return std::nullopt;
}

std::optional<std::string> wideToUtf8(const wchar_t* w, int count) {
    if (count == 0) return std::string();
    int need = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, w, count, nullptr, 0, nullptr,
                                     nullptr);
    if (need <= 0) return std::nullopt; // a lone surrogate
    std::string out(static_cast<size_t>(need), '\0');
    ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, w, count, out.data(), need, nullptr,
                          nullptr);
    return out;
}

} // namespace

// MultiByteToWideChar into UTF-16, then WideCharToMultiByte into UTF-8, both refusing invalid
// sequences; UTF-16 input is taken as it stands (swapped for big-endian).
std::optional<std::string> Code_Page_To_Utf8(std::string_view in, const char* encoding) {
    auto cp = codePageOf(encoding);
    if (!cp) return std::nullopt;
    if (in.empty()) return std::string();
    std::wstring wide;
    if (*cp == 1200 || *cp == 1201) {
        if (in.size() % 2 != 0) return std::nullopt; // half a code unit at the end
        wide.resize(in.size() / 2);
        for (size_t i = 0; i < wide.size(); ++i) {
            auto lo = static_cast<unsigned char>(in[2 * i + (*cp == 1200 ? 0 : 1)]);
            auto hi = static_cast<unsigned char>(in[2 * i + (*cp == 1200 ? 1 : 0)]);
            wide[i] = static_cast<wchar_t>(lo | (hi << 8));
        }
    } else {
        if (in.size() > 0x7fffffff) return std::nullopt;
        const int n = static_cast<int>(in.size());
        // Single-byte code pages take no MB_ERR_INVALID_CHARS on every Windows version; the
        // multi-byte ones (UTF-8, Shift-JIS) need it to refuse broken sequences.
        const DWORD flags = (*cp == CP_UTF8 || *cp == 932) ? MB_ERR_INVALID_CHARS : 0;
        int need = ::MultiByteToWideChar(*cp, flags, in.data(), n, nullptr, 0);
        if (need <= 0) return std::nullopt;
        wide.resize(static_cast<size_t>(need));
        ::MultiByteToWideChar(*cp, flags, in.data(), n, wide.data(), need);
    }
    return wideToUtf8(wide.data(), static_cast<int>(wide.size()));
}

} // namespace cf
