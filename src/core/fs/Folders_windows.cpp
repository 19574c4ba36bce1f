// Folders on Windows, through the wide calls. A link (a reparse point: symbolic link or
// junction) is never followed where something is changed or removed: it is removed itself.
#include "core/fs/Folders.h"

#include "core/fs/FilePaths.h"
#include "core/fs/Wide_windows.h"

namespace cf {

namespace {

PathKind kindOf(DWORD a) {
    if (a & FILE_ATTRIBUTE_REPARSE_POINT) return PathKind::Link;
    if (a & FILE_ATTRIBUTE_DIRECTORY) return PathKind::Folder;
    if (a & FILE_ATTRIBUTE_DEVICE) return PathKind::Other;
    return PathKind::File;
}

FileError win32Error(const std::string& path, const char* what, DWORD code) {
    return FileError{path, std::string(what) + ": " + Win32_Error_Text(code), 0, 0};
}

// A read-only file cannot be deleted on Windows; POSIX removes it when its folder is writable,
// and so does this.
BOOL deleteFile(const std::wstring& w) {
    if (::DeleteFileW(w.c_str())) return TRUE;
    if (::GetLastError() != ERROR_ACCESS_DENIED) return FALSE;
    const DWORD a = ::GetFileAttributesW(w.c_str());
    if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_READONLY)) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    ::SetFileAttributesW(w.c_str(), a & ~FILE_ATTRIBUTE_READONLY);
    if (::DeleteFileW(w.c_str())) return TRUE;
    const DWORD err = ::GetLastError();
    ::SetFileAttributesW(w.c_str(), a);
    ::SetLastError(err);
    return FALSE;
}

// Removes what `w` names, links themselves; the first Windows error, or 0.
DWORD removeTree(const std::wstring& w) {
    const DWORD a = ::GetFileAttributesW(w.c_str());
    if (a == INVALID_FILE_ATTRIBUTES) {
        const DWORD e = ::GetLastError();
        return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? 0 : e;
    }
    if (!(a & FILE_ATTRIBUTE_DIRECTORY)) return deleteFile(w) ? 0 : ::GetLastError();
    if (a & FILE_ATTRIBUTE_REPARSE_POINT) // a folder link or junction: the link alone
        return ::RemoveDirectoryW(w.c_str()) ? 0 : ::GetLastError();
    DWORD first = 0;
    WIN32_FIND_DATAW fd;
    HANDLE find = ::FindFirstFileW((w + L"\\*").c_str(), &fd);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = fd.cFileName;
            if (name == L"." || name == L"..") continue;
            const DWORD err = removeTree(w + L"\\" + name);
            if (err && !first) first = err;
        } while (::FindNextFileW(find, &fd));
        ::FindClose(find);
    }
    if (!first && !::RemoveDirectoryW(w.c_str())) first = ::GetLastError();
    return first;
}

} // namespace

PathKind Kind_Of(const std::string& path, int* error) {
    const DWORD a = ::GetFileAttributesW(Wide_Path(path).c_str());
    if (a == INVALID_FILE_ATTRIBUTES) {
        const DWORD e = ::GetLastError();
        if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) return PathKind::Missing;
        if (error) *error = Errno_From_Win32(e);
        return PathKind::Unknown;
    }
    return kindOf(a);
}

FileStatus List_Folder(const std::string& folder, std::vector<FolderEntry>& out) {
    out.clear();
    WIN32_FIND_DATAW fd;
    HANDLE find = ::FindFirstFileW((Wide_Path(folder) + L"\\*").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE) {
        const DWORD e = ::GetLastError();
        if (e == ERROR_FILE_NOT_FOUND) return std::nullopt; // an empty drive root
        return win32Error(folder, "cannot read the folder", e);
    }
    do {
        const std::wstring name = fd.cFileName;
        if (name == L"." || name == L"..") continue;
        out.push_back({From_Wide(name), kindOf(fd.dwFileAttributes)});
    } while (::FindNextFileW(find, &fd));
    ::FindClose(find);
    return std::nullopt;
}

FileStatus Make_Folder(const std::string& path) {
    if (!::CreateDirectoryW(Wide_Path(path).c_str(), nullptr))
        return Errno_Error(path, "cannot create the folder", Errno_From_Win32(::GetLastError()));
    return std::nullopt;
}

int Rename_No_Replace(const std::string& from, const std::string& to) {
    // Without MOVEFILE_REPLACE_EXISTING the system refuses an existing target in the same step.
    if (::MoveFileExW(Wide_Path(from).c_str(), Wide_Path(to).c_str(), MOVEFILE_WRITE_THROUGH))
        return 0;
    return Errno_From_Win32(::GetLastError());
}

int Rename_Replace(const std::string& from, const std::string& to) {
    const std::wstring wf = Wide_Path(from), wt = Wide_Path(to);
    const DWORD fromAttr = ::GetFileAttributesW(wf.c_str());
    const DWORD toAttr = ::GetFileAttributesW(wt.c_str());
    if (fromAttr != INVALID_FILE_ATTRIBUTES && (fromAttr & FILE_ATTRIBUTE_DIRECTORY) &&
        toAttr != INVALID_FILE_ATTRIBUTES && (toAttr & FILE_ATTRIBUTE_DIRECTORY)) {
        // Windows renames no folder over another: the empty one goes first (two steps here).
        if (!::RemoveDirectoryW(wt.c_str())) return Errno_From_Win32(::GetLastError());
        if (::MoveFileExW(wf.c_str(), wt.c_str(), MOVEFILE_WRITE_THROUGH)) return 0;
        const DWORD e = ::GetLastError();
        ::CreateDirectoryW(wt.c_str(), nullptr);
        return Errno_From_Win32(e);
    }
    // A file another program holds open (an updater, a virus scanner) refuses the replace with
    // a sharing violation for a moment: a few tries before it counts.
    DWORD e = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (::MoveFileExW(wf.c_str(), wt.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return 0;
        e = ::GetLastError();
        if (e != ERROR_SHARING_VIOLATION && e != ERROR_LOCK_VIOLATION &&
            !(e == ERROR_ACCESS_DENIED && toAttr != INVALID_FILE_ATTRIBUTES &&
              !(toAttr & FILE_ATTRIBUTE_READONLY)))
            break;
        ::Sleep(50);
    }
    return Errno_From_Win32(e == ERROR_ACCESS_DENIED && !(toAttr & FILE_ATTRIBUTE_READONLY)
                                ? ERROR_SHARING_VIOLATION
                                : e);
}

// FlushFileBuffers on a folder's handle writes its entries where the file system allows it
// (NTFS); elsewhere it fails, and the renames were made with MOVEFILE_WRITE_THROUGH anyway.
void Flush_Folder(const std::string& folder) {
    HANDLE h = ::CreateFileW(Wide_Path(folder).c_str(), GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    (void)::FlushFileBuffers(h);
    ::CloseHandle(h);
}

FileStatus Remove_File(const std::string& path) {
    const std::wstring w = Wide_Path(path);
    const DWORD a = ::GetFileAttributesW(w.c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    BOOL ok = (a & FILE_ATTRIBUTE_DIRECTORY) && (a & FILE_ATTRIBUTE_REPARSE_POINT)
                  ? ::RemoveDirectoryW(w.c_str())
                  : deleteFile(w);
    if (!ok) {
        const DWORD e = ::GetLastError();
        if (e != ERROR_FILE_NOT_FOUND && e != ERROR_PATH_NOT_FOUND)
            return win32Error(path, "cannot remove the file", e);
    }
    return std::nullopt;
}

FileStatus Remove_Tree(const std::string& path) {
    if (const DWORD e = removeTree(Wide_Path(path))) return win32Error(path, "cannot remove", e);
    return std::nullopt;
}

// Windows grants removal per file and folder through access lists the running program cannot
// judge in advance without trying; what is read-only is removed all the same (Remove_File).
// Only a tree that cannot be listed is refused before anything goes.
FileStatus Check_Removable(const std::string& path) {
    if (Kind_Of(path) != PathKind::Folder) return std::nullopt;
    std::vector<std::string> todo{path};
    while (!todo.empty()) {
        const std::string dir = todo.back();
        todo.pop_back();
        std::vector<FolderEntry> entries;
        if (FileStatus err = List_Folder(dir, entries)) return err;
        for (const FolderEntry& e : entries)
            if (e.kind == PathKind::Folder) todo.push_back(Join_Path(dir, e.name));
    }
    return std::nullopt;
}

// A folder's access list decides, which only a try tells: a file made and gone at once.
bool Is_Writable_Folder(const std::string& dir) {
    for (unsigned i = 0; i < 16; ++i) {
        const std::wstring probe = Wide_Path(dir) + L"\\.cf40718-probe-" +
                                   std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                   std::to_wstring(i);
        HANDLE h = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            ::CloseHandle(h);
            return true;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    return false;
}

// A new folder inherits the access list of its parent on Windows; nothing is copied.
void Copy_Owner_And_Mode(const std::string& like, const std::string& path) {
    (void)like;
    (void)path;
}

} // namespace cf
