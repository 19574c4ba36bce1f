/*
 * Hands a checked web address to the Windows shell, which answers within the call, so a failure is
 * reported before Open returns.
 */
#include "platform/UrlOpener.h"

#include "platform/Wide_windows.h"

#include <shellapi.h>
#include <windows.h>

namespace cf::platform {

bool ShellUrlOpener::Open(const std::string& url, const UrlFailed& failed) {
    auto fail = [&](const std::string& reason) {
        if (failed) failed(reason);
        return false;
    };
    // Checked first because the shell's "open" verb also starts programs and documents.
    if (!Is_Openable_Url(url)) return fail("it is not a web address");
    const std::wstring w = To_Wide(url);
    // Values above 32 mean success.
    auto rc = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, L"open", w.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (rc <= 32) return fail(Error_Text(::GetLastError()));
    return true;
}

} // namespace cf::platform
