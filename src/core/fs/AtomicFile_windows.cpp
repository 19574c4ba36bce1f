// Whole-file replacement on Windows: a temporary file flushed with FlushFileBuffers, then
// MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH over the old name.
#include "core/fs/AtomicFile.h"

#include "core/fs/FileKind.h"
#include "core/fs/Wide_windows.h"
#include "core/fs/detail/AtomicFileSystem.h"

namespace cf {

namespace detail {

FileStatus Replaced_File(const std::string& path, Links links, std::string& target, bool& existed) {
    target = path;
    existed = false;
    const std::wstring w = Wide_Path(path);
    const DWORD a = ::GetFileAttributesW(w.c_str());
    if (a == INVALID_FILE_ATTRIBUTES) {
        const DWORD e = ::GetLastError();
        // Nothing at this path yet is no error: the caller gets `existed` false and the target
        // equal to `path`, as on POSIX.
        if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) return std::nullopt;
        return FileError{path, "cannot examine the file: " + Win32_Error_Text(e), 0, 0};
    }
    // GetFileAttributesW describes a link itself, not what it leads to, so the target has to be
    // examined through a handle.
    if (a & FILE_ATTRIBUTE_REPARSE_POINT) {
        // Without FILE_FLAG_OPEN_REPARSE_POINT the open follows the link to its target. Access 0
        // is enough to query name and attributes, and the full sharing mode keeps other programs'
        // opens working. FILE_FLAG_BACKUP_SEMANTICS is needed to open a folder, which is then
        // refused by its own message below.
        HANDLE h =
            ::CreateFileW(w.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return FileError{path, "is a symbolic link to a file that does not exist; not replaced",
                             0, 0};
        wchar_t buf[32768];
        DWORD n = ::GetFinalPathNameByHandleW(h, buf, 32768, FILE_NAME_NORMALIZED);
        BY_HANDLE_FILE_INFORMATION info{};
        // Both queries run before the handle is closed, and their results are judged afterwards,
        // so the failure return does not leak it.
        const BOOL ok = ::GetFileInformationByHandle(h, &info);
        ::CloseHandle(h);
        // On success n is the length without the terminator. When the buffer is too small n is the
        // size needed, so a value of 32768 or more means that buf holds no path.
        if (n == 0 || n >= 32768 || !ok)
            return FileError{path, "cannot follow the symbolic link", 0, 0};
        std::wstring real(buf, n);
        if (real.rfind(L"\\\\?\\", 0) == 0) real.erase(0, 4);
        target = From_Wide(real);
        // These are the target's attributes, since the handle was opened through the link; `a`
        // still holds the link's own.
        if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            return FileError{path, "is a symbolic link to a folder, not to a file; not replaced", 0,
                             0};
        // Comes after the resolving so that the refusal can name the target.
        if (links == Links::Refuse) return Link_Refused(path, target);
    } else if (a & FILE_ATTRIBUTE_DIRECTORY) {
        return FileError{path, "is a folder, not a file; not replaced", 0, 0};
    } else if (a & FILE_ATTRIBUTE_DEVICE) {
        return FileError{path, "is a device, not a file; not replaced", 0, 0};
    }
    existed = true;
    return std::nullopt;
}

// A file another program holds open cannot be renamed over: that is said in plain words.
FileError Replace_Error(const std::string& path, int err) {
    // The code is an errno value, unlike the Win32 codes handled in Replaced_File, so other values
    // go to Errno_Error.
    if (err == EBUSY)
        return FileError{path,
                         "cannot replace the file: another program holds it open (an updater "
                         "or a virus scanner, for example); the file is unchanged, try again "
                         "once that program has let it go",
                         0, 0};
    return Errno_Error(path, "cannot replace the file", err);
}

} // namespace detail

} // namespace cf
