// The configuration lock on Windows: LockFileEx on a lock file in the configuration folder.
// Windows locks no byte ranges of a folder's handle, so the folder holds a hidden file
// ".cf40718.lock" for it; the file stays (removing it would race with the next writer) and is
// opened shared, so the folder can still be read, copied, renamed or removed.
#include "core/fs/ConfigLock.h"

#include "core/fs/AtomicFile.h"
#include "core/fs/FilePaths.h"
#include "core/fs/Folders.h"
#include "core/fs/TempFiles.h"
#include "core/fs/Wide_windows.h"

#include <chrono>
#include <io.h>
#include <thread>

namespace cf {

namespace {

constexpr wchar_t kLockFileName[] = L"\\.cf40718.lock";

FileError lockError(const std::string& dir, const std::string& why) {
    return FileError{dir, "cannot lock the configuration, so nothing was changed: " + why, 0, 0};
}

void removeLeftoversIn(const std::string& folder) {
    if (Finish_Files_Together(folder)) return; // tried again by the next writer
    Remove_Stale_Temps(folder);
}

void removeLeftovers(const std::string& dir) {
    removeLeftoversIn(dir);
    std::vector<FolderEntry> entries;
    if (List_Folder(dir, entries)) return;
    for (const FolderEntry& e : entries)
        if (e.kind == PathKind::Folder && !Is_Temp_File_Name(e.name))
            removeLeftoversIn(Join_Path(dir, e.name));
}

// The lock file's handle: made when missing, opened for reading only where the folder is
// read-only to this user (a lock file made by someone else then serves).
HANDLE openLockFile(const std::string& dir, DWORD& error) {
    const DWORD dirAttr = ::GetFileAttributesW(Wide_Path(dir).c_str());
    if (dirAttr == INVALID_FILE_ATTRIBUTES || !(dirAttr & FILE_ATTRIBUTE_DIRECTORY)) {
        error = dirAttr == INVALID_FILE_ATTRIBUTES ? ::GetLastError() : ERROR_DIRECTORY;
        return INVALID_HANDLE_VALUE;
    }
    const std::wstring path = Wide_Path(dir) + kLockFileName;
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE h =
        ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_ALWAYS,
                      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        h = ::CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) error = ::GetLastError();
    ::SetHandleInformation(h, HANDLE_FLAG_INHERIT, 0);
    return h;
}

} // namespace

ConfigurationLock::ConfigurationLock(ConfigurationLock&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

ConfigurationLock& ConfigurationLock::operator=(ConfigurationLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FileStatus ConfigurationLock::Acquire(const std::string& dir, int waitMs) {
    Release();
    if (dir.empty()) return FileError{"", "no configuration is active", 0, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    DWORD error = 0;
    HANDLE h = openLockFile(dir, error);
    if (h == INVALID_HANDLE_VALUE) return lockError(dir, Win32_Error_Text(error));
    for (;;) {
        OVERLAPPED at{};
        if (::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
            // The handle lives on as a C runtime descriptor: the class keeps an int.
            fd_ = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), 0);
            if (fd_ < 0) {
                ::CloseHandle(h);
                return lockError(dir, "no descriptor is left for the lock");
            }
            removeLeftovers(dir);
            return std::nullopt;
        }
        const DWORD e = ::GetLastError();
        if (e != ERROR_LOCK_VIOLATION && e != ERROR_IO_PENDING) {
            ::CloseHandle(h);
            return lockError(dir, Win32_Error_Text(e));
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::CloseHandle(h);
            FileError busy{dir,
                           "the configuration is busy: another program is writing it; nothing "
                           "was changed",
                           0, 0};
            busy.busy = true;
            return busy;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Closing the handle ends the lock (and so does the end of the process).
void ConfigurationLock::Release() {
    if (fd_ < 0) return;
    ::_close(fd_);
    fd_ = -1;
}

FileStatus With_Configuration_Lock(const std::string& dir, const std::function<FileStatus()>& work,
                                   int waitMs) {
    ConfigurationLock lock;
    if (FileStatus err = lock.Acquire(dir, waitMs)) return err;
    return work();
}

} // namespace cf
