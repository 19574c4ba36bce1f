#include "platform/PortProbe.h"

#include <cwchar>
#include <set>
#include <vector>
#include <windows.h>

namespace cf::platform {

// One call lists every DOS device name; the COM ports are those named COM1 to COM256.
std::vector<int> WindowsPortProbe::Enum_Ports() {
    std::vector<wchar_t> names(65536);
    DWORD n = 0;
    for (;;) {
        n = ::QueryDosDeviceW(nullptr, names.data(), static_cast<DWORD>(names.size()));
        if (n != 0 || ::GetLastError() != ERROR_INSUFFICIENT_BUFFER || names.size() > (1u << 24))
            break;
        names.resize(names.size() * 4);
    }
    std::set<int> found;
    for (const wchar_t* p = names.data(); n && *p; p += std::wcslen(p) + 1) {
        if (_wcsnicmp(p, L"COM", 3) != 0) continue;
        int v = 0;
        const wchar_t* d = p + 3;
        if (*d == L'0') continue;
        for (; *d >= L'0' && *d <= L'9' && v <= kMaxComPort; ++d)
            v = v * 10 + (*d - L'0');
        if (*d == L'\0' && v >= 1 && v <= kMaxComPort) found.insert(v);
    }
    return {found.begin(), found.end()};
}

} // namespace cf::platform
