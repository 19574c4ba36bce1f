// A stand-in for the updater programs in the launcher's tests: writes its command line (as the
// system gave it, in UTF-8) and whether the event "HandleCed" exists to the file named by
// CF_STAND_IN_RECORD, then ends with the exit code in CF_STAND_IN_EXIT (0 without it) after
// CF_STAND_IN_SLEEP_MS milliseconds.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <windows.h>

namespace {

std::wstring env(const wchar_t* name) {
    wchar_t buf[1024];
    DWORD n = ::GetEnvironmentVariableW(name, buf, 1024);
    return n > 0 && n < 1024 ? std::wstring(buf, n) : std::wstring();
}

std::string utf8(const std::wstring& w) {
    int n = ::WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                  nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                          nullptr);
    return s;
}

} // namespace

int main() {
    const std::wstring record = env(L"CF_STAND_IN_RECORD");
    if (!record.empty()) {
        HANDLE event = ::OpenEventW(SYNCHRONIZE, FALSE, L"HandleCed");
        std::string text = utf8(::GetCommandLineW()) + "\n" + (event ? "event" : "no event") + "\n";
        if (event) ::CloseHandle(event);
        HANDLE f = ::CreateFileW(record.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        if (f != INVALID_HANDLE_VALUE) {
            ::WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
            ::CloseHandle(f);
        }
    }
    const std::wstring sleep = env(L"CF_STAND_IN_SLEEP_MS");
    if (!sleep.empty()) ::Sleep(static_cast<DWORD>(std::wcstoul(sleep.c_str(), nullptr, 10)));
    const std::wstring code = env(L"CF_STAND_IN_EXIT");
    return code.empty() ? 0 : static_cast<int>(std::wcstoul(code.c_str(), nullptr, 10));
}
