// Temporary files and folders on Windows: CREATE_NEW (never an existing name, never through a
// link), the bytes flushed with FlushFileBuffers.
#include "core/fs/TempFiles.h"

#include "core/fs/FilePaths.h"
#include "core/fs/Folders.h"
#include "core/fs/Wide_windows.h"
#include "core/fs/detail/TempFilesSystem.h"

#include <ctime>

namespace cf {

namespace {

FileError win32Error(const std::string& path, const char* what, DWORD code) {
    return FileError{path, std::string(what) + ": " + Win32_Error_Text(code), 0, 0};
}

// A file the new one replaces must be writable: a read-only file is not replaced, even though
// its folder would allow the rename. (Its access list and attributes stay with the folder's.)
FileStatus checkLike(const std::string& like, const std::string& errorPath) {
    const DWORD a = ::GetFileAttributesW(Wide_Path(like).c_str());
    if (a == INVALID_FILE_ATTRIBUTES)
        return win32Error(errorPath, "cannot examine the file", ::GetLastError());
    if (a & FILE_ATTRIBUTE_READONLY)
        return FileError{errorPath, "cannot write the file: it is read-only", 0, 0};
    return std::nullopt;
}

// Creates `path` (it must not exist), writes `bytes`, flushes and closes it; on failure nothing
// is left. `created` tells a name that exists already from other failures.
FileStatus writeNew(const std::string& path, const std::string& errorPath, std::string_view bytes,
                    bool& exists) {
    exists = false;
    const std::wstring w = Wide_Path(path);
    HANDLE h = ::CreateFileW(w.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD e = ::GetLastError();
        exists = e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS;
        return win32Error(errorPath, "cannot create the file", e);
    }
    DWORD failed = 0;
    const char* what = nullptr;
    size_t done = 0;
    while (!what && done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD n = 0;
        if (!::WriteFile(h, bytes.data() + done, chunk, &n, nullptr) || n == 0)
            what = "cannot write the file", failed = ::GetLastError();
        done += n;
    }
    if (!what && !::FlushFileBuffers(h)) what = "cannot write the file", failed = ::GetLastError();
    if (!::CloseHandle(h) && !what) what = "cannot write the file", failed = ::GetLastError();
    if (!what) return std::nullopt;
    ::DeleteFileW(w.c_str());
    return win32Error(errorPath, what, failed);
}

} // namespace

FileStatus Write_Temp_File(const std::string& folder, const std::string& finalName,
                           std::string_view bytes, std::string& tempPath,
                           const NewFileOptions& options) {
    const std::string finalPath = Join_Path(folder, finalName);
    if (!options.like.empty())
        if (FileStatus err = checkLike(options.like, finalPath)) return err;
    return detail::Try_Temp_Names(folder, finalName, tempPath,
                                  [&](const std::string& path, bool& taken) {
                                      return writeNew(path, finalPath, bytes, taken);
                                  });
}

FileStatus Write_New_File(const std::string& path, std::string_view bytes,
                          const NewFileOptions& options) {
    if (!options.like.empty())
        if (FileStatus err = checkLike(options.like, path)) return err;
    bool exists = false;
    return writeNew(path, path, bytes, exists);
}

FileStatus Create_Temp_Folder(const std::string& parent, const std::string& finalName,
                              std::string& tempPath, ConfigurationLock* hold) {
    const std::string base = Temp_Name_Base(parent, finalName);
    DWORD e = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = base + Temp_Name_Suffix();
        if (::CreateDirectoryW(Wide_Path(tempPath).c_str(), nullptr)) {
            if (!hold || !hold->Acquire(tempPath, 0)) return std::nullopt;
            // Another run's clean-up took the new, empty folder for a killed run's before the
            // lock was had here (see the POSIX implementation): another name.
            ::RemoveDirectoryW(Wide_Path(tempPath).c_str());
            continue;
        }
        e = ::GetLastError();
        if (e != ERROR_ALREADY_EXISTS && e != ERROR_FILE_EXISTS) break;
    }
    tempPath.clear();
    return win32Error(Join_Path(parent, finalName), "cannot create the folder", e);
}

namespace detail {

bool Temp_Written_Time(const std::string& path, std::time_t& written) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(Wide_Path(path).c_str(), GetFileExInfoStandard, &data))
        return false;
    ULARGE_INTEGER t;
    t.LowPart = data.ftLastWriteTime.dwLowDateTime;
    t.HighPart = data.ftLastWriteTime.dwHighDateTime;
    // 100 ns ticks since 1601 to seconds since 1970.
    written = static_cast<std::time_t>(t.QuadPart / 10000000ull - 11644473600ull);
    return true;
}

// The probe's lock ends before the folder goes (the lock file is beside the folder, in its
// parent).
void Remove_Temp_Folder_Unless_Held(const std::string& path) {
    ConfigurationLock probe;
    if (probe.Acquire(path, 0)) return; // its maker is at work
    probe.Release();
    (void)Remove_Tree(path);
}

} // namespace detail

} // namespace cf
