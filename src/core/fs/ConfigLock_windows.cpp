// The configuration lock on Windows: LockFileEx on a lock file beside the configuration folder.
// Windows locks no byte ranges of a folder's handle, so the folder's parent holds a hidden file
// ".<folder name>.cf40718-lock" while anyone holds or tries the lock (the folder itself stays as
// it is: an empty folder stays empty). It is opened shared, so the folder can still be read,
// copied, renamed or removed while it is held.
#include "core/fs/ConfigLock.h"

#include "core/fs/FilePaths.h"
#include "core/fs/Wide_windows.h"
#include "core/fs/detail/ConfigLockShared.h"

#include <chrono>
#include <io.h>
#include <thread>

namespace cf {

namespace {

// The lock file's handle. It is made when missing and goes when its last handle closes
// (FILE_FLAG_DELETE_ON_CLOSE), so no lock files gather. Until then it cannot be opened anew
// (the system refuses a file whose removal is pending): a writer that comes then waits, as for a
// lock held. Where the parent is read-only to this user, a lock file someone else holds open is
// opened for reading.
HANDLE openLockFile(const std::string& dir, DWORD& error) {
    const DWORD dirAttr = ::GetFileAttributesW(Wide_Path(dir).c_str());
    if (dirAttr == INVALID_FILE_ATTRIBUTES || !(dirAttr & FILE_ATTRIBUTE_DIRECTORY)) {
        error = dirAttr == INVALID_FILE_ATTRIBUTES ? ::GetLastError() : ERROR_DIRECTORY;
        return INVALID_HANDLE_VALUE;
    }
    std::string folder = dir;
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    const std::wstring path =
        Wide_Path(Join_Path(Folder_Of(folder), "." + File_Name_Of(folder) + ".cf40718-lock"));
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE h = ::CreateFileW(
        path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, share, nullptr, OPEN_ALWAYS,
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = ::GetLastError();
        h = ::CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return h;
    }
    ::SetHandleInformation(h, HANDLE_FLAG_INHERIT, 0);
    return h;
}

} // namespace

FileStatus ConfigurationLock::Acquire(const std::string& dir, int waitMs) {
    Release();
    if (dir.empty()) return FileError{"", "no configuration is active", 0, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        DWORD error = 0;
        HANDLE h = openLockFile(dir, error);
        const bool timeUp = std::chrono::steady_clock::now() >= deadline;
        if (h == INVALID_HANDLE_VALUE) {
            // Refused while the last holder's lock file is going: wait as for a held lock.
            if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)
                return detail::Lock_Error(dir, Win32_Error_Text(error));
            if (timeUp) return detail::Lock_Error(dir, Win32_Error_Text(error));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        OVERLAPPED at{};
        if (::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
            // The handle lives on as a C runtime descriptor: the class keeps an int.
            fd_ = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), 0);
            if (fd_ < 0) {
                ::CloseHandle(h);
                return detail::Lock_Error(dir, "no descriptor is left for the lock");
            }
            detail::Remove_Leftovers(dir);
            return std::nullopt;
        }
        const DWORD e = ::GetLastError();
        ::CloseHandle(h);
        if (e != ERROR_LOCK_VIOLATION && e != ERROR_IO_PENDING)
            return detail::Lock_Error(dir, Win32_Error_Text(e));
        if (timeUp) return detail::Busy_Error(dir);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Closing the handle ends the lock (and so does the end of the process).
void ConfigurationLock::Release() {
    if (fd_ < 0) return;
    ::_close(fd_);
    fd_ = -1;
}

} // namespace cf
