// Another program that holds what the file layer's Windows tests need held:
//   cf_fs_holder lock DIR READY MS   holds the configuration lock of DIR
//   cf_fs_holder open FILE READY MS  holds FILE open as an updater or a virus scanner does
//                                    (reading, sharing only reads)
// It makes the file READY once it holds, then lets go after MS milliseconds.
#include "core/fs/ConfigLock.h"
#include "core/fs/Wide_windows.h"

#include <cstdlib>
#include <string>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 5) return 2;
    const std::wstring mode = argv[1];
    const std::string target = cf::From_Wide(argv[2]);
    cf::ConfigurationLock lock;
    HANDLE held = INVALID_HANDLE_VALUE;
    if (mode == L"lock") {
        if (lock.Acquire(target, 0)) return 3;
    } else if (mode == L"open") {
        held = ::CreateFileW(argv[2], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                             nullptr);
        if (held == INVALID_HANDLE_VALUE) return 3;
    } else {
        return 2;
    }
    HANDLE ready = ::CreateFileW(argv[3], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (ready != INVALID_HANDLE_VALUE) ::CloseHandle(ready);
    ::Sleep(static_cast<DWORD>(std::wcstoul(argv[4], nullptr, 10)));
    if (held != INVALID_HANDLE_VALUE) ::CloseHandle(held);
    return 0;
}
