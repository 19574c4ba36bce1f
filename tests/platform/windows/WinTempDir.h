#pragma once
// Helpers of the Windows tests. A temporary folder for a Windows test, made and removed through the
// wide calls so that names with non-ASCII letters work; paths are UTF-8 with backslashes, as the
// programs see them.
#include "platform/Wide_windows.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <windows.h>

namespace cf::test {

// The path of `name` in the folder of the running test program (its helper programs are built
// there).
inline std::string besideThisProgram(const std::string& name) {
    wchar_t self[MAX_PATH];
    DWORD n = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring dir(self, n);
    dir.erase(dir.find_last_of(L'\\') + 1);
    return platform::From_Wide(dir) + name;
}

class WinTempDir {
public:
    // `name` (UTF-8) is part of the folder's name, "dir ü" for example.
    explicit WinTempDir(const std::string& name) {
        wchar_t base[MAX_PATH + 1];
        DWORD n = ::GetTempPathW(MAX_PATH + 1, base);
        if (n == 0) throw std::runtime_error("no temporary folder");
        for (unsigned i = 0; i < 1000; ++i) {
            std::wstring p = std::wstring(base, n) + L"cf40718-" +
                             std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(i) +
                             L" " + platform::To_Wide(name);
            if (::CreateDirectoryW(p.c_str(), nullptr)) {
                wide_ = p;
                return;
            }
        }
        throw std::runtime_error("cannot make a temporary folder");
    }
    ~WinTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::path(wide_), ec);
    }
    WinTempDir(const WinTempDir&) = delete;
    WinTempDir& operator=(const WinTempDir&) = delete;

    std::string path() const { return platform::From_Wide(wide_); }
    std::string operator/(const std::string& name) const { return path() + "\\" + name; }

private:
    std::wstring wide_;
};

} // namespace cf::test
