// What a path names, on Windows: the attributes the wide calls give.
#include "core/fs/FileKind.h"

#include "core/fs/Wide_windows.h"

#include <sys/stat.h>

namespace cf {

namespace {

// The attributes of `path`, a link followed (a folder link or file link opened through).
DWORD followedAttributes(const std::string& path) {
    const DWORD a = ::GetFileAttributesW(Wide_Path(path).c_str());
    // Most paths end here with one call; a name that is a reparse point, such as a link, is opened
    // to learn what it leads to.
    if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_REPARSE_POINT)) return a;
    // Access 0 asks for attributes alone, without the right to read the contents. CreateFileW
    // opens a folder only with FILE_FLAG_BACKUP_SEMANTICS, and follows a link because
    // FILE_FLAG_OPEN_REPARSE_POINT is not given.
    HANDLE h = ::CreateFileW(Wide_Path(path).c_str(), 0,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // A broken link ends here, so it is neither an existing file nor an existing folder.
    if (h == INVALID_HANDLE_VALUE) return INVALID_FILE_ATTRIBUTES;
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL ok = ::GetFileInformationByHandle(h, &info);
    ::CloseHandle(h);
    return ok ? info.dwFileAttributes : INVALID_FILE_ATTRIBUTES;
}

} // namespace

bool File_Exists(const std::string& path) {
    if (path.empty()) return false;
    const DWORD a = followedAttributes(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY) &&
           !(a & FILE_ATTRIBUTE_DEVICE);
}

bool Folder_Exists(const std::string& path) {
    if (path.empty()) return false;
    const DWORD a = followedAttributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool File_Missing(const std::string& path) {
    if (path.empty()) return true;
    // These are the attributes of the name itself, not those from followedAttributes: a broken
    // link has them and so is not missing.
    if (::GetFileAttributesW(Wide_Path(path).c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD e = ::GetLastError();
    // ERROR_PATH_NOT_FOUND comes when a folder on the way is absent; other errors, such as a
    // denied access, do not count as missing.
    return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND;
}

std::time_t Modified_Time(const std::string& path) {
    struct _stat64 st {};
    return ::_wstat64(Wide_Path(path).c_str(), &st) == 0 ? static_cast<std::time_t>(st.st_mtime)
                                                         : 0;
}

bool May_Write_File(const std::string& path) {
    const DWORD a = ::GetFileAttributesW(Wide_Path(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_READONLY);
}

} // namespace cf
