#pragma once
// What the Windows implementations of the file layer (and of the OS services) share: UTF-8 paths
// of the core turned into the UTF-16 of the wide calls and back, and the system's errors as
// errno values and texts.

#include <cerrno>
#include <string>
#include <windows.h>

namespace cf {

inline std::wstring To_Wide(const std::string& s) {
    if (s.empty()) return {};
    const int len = static_cast<int>(s.size());
    int n = ::MultiByteToWideChar(CP_UTF8, 0, s.data(), len, nullptr, 0);
    std::wstring w(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) ::MultiByteToWideChar(CP_UTF8, 0, s.data(), len, w.data(), n);
    return w;
}

inline std::string From_Wide(const std::wstring& w) {
    if (w.empty()) return {};
    const int len = static_cast<int>(w.size());
    int n = ::WideCharToMultiByte(CP_UTF8, 0, w.data(), len, nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) ::WideCharToMultiByte(CP_UTF8, 0, w.data(), len, s.data(), n, nullptr, nullptr);
    return s;
}

// A path for the wide calls: the separators Windows wants (the core joins with '/').
inline std::wstring Wide_Path(const std::string& utf8) {
    std::wstring w = To_Wide(utf8.empty() ? std::string(".") : utf8);
    for (wchar_t& c : w)
        if (c == L'/') c = L'\\';
    return w;
}

// The system's text for an error code, without the line break it ends with.
inline std::string Win32_Error_Text(DWORD code) {
    wchar_t* buf = nullptr;
    DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                   FORMAT_MESSAGE_IGNORE_INSERTS,
                               nullptr, code, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
    std::wstring w = n && buf ? std::wstring(buf, n) : std::wstring();
    if (buf) ::LocalFree(buf);
    while (!w.empty() &&
           (w.back() == L'\n' || w.back() == L'\r' || w.back() == L' ' || w.back() == L'.'))
        w.pop_back();
    if (w.empty()) return "system error " + std::to_string(code);
    return From_Wide(w);
}

// The errno value the callers of the file layer look for, for a Windows error.
inline int Errno_From_Win32(DWORD code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
        return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EBUSY;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    default:
        return EIO;
    }
}

} // namespace cf
