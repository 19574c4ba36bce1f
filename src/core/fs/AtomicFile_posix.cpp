// Whole-file replacement on POSIX systems: a temporary file, fdatasync, rename(2), the folder
// fsync'd.

#include "core/fs/AtomicFile.h"

#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/fs/Folders.h"
#include "core/fs/TempFiles.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace cf {

namespace {

// What replacing `path` replaces: the file itself, or with Links::Follow the regular file a
// symbolic link leads to (`target`); `existed` is false when nothing of that name exists.
// Anything else is refused.
FileStatus replacedFile(const std::string& path, Links links, std::string& target, bool& existed) {
    target = path;
    existed = false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) return Errno_Error(path, "cannot examine the file", errno);
        return std::nullopt;
    }
    if (S_ISLNK(st.st_mode)) {
        // What the link leads to, for the message or for the write through it.
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real) {
            const int err = errno;
            if (err == ENOENT)
                return FileError{
                    path, "is a symbolic link to a file that does not exist; not replaced", 0, 0};
            return Errno_Error(path, "cannot follow the symbolic link", err);
        }
        target = real;
        std::free(real);
        if (::stat(target.c_str(), &st) != 0)
            return Errno_Error(path, "cannot examine the file", errno);
        if (!S_ISREG(st.st_mode))
            return FileError{path,
                             std::string("is a symbolic link to ") + File_Kind_Text(st.st_mode) +
                                 ", not to a file; not replaced",
                             0, 0};
        if (links == Links::Refuse)
            return FileError{path,
                             "is a symbolic link (to " + target +
                                 "); the tool replaces only the file itself, never through a "
                                 "link: not replaced",
                             0, 0};
    } else if (!S_ISREG(st.st_mode)) {
        return FileError{
            path, std::string("is ") + File_Kind_Text(st.st_mode) + ", not a file; not replaced", 0,
            0};
    }
    existed = true;
    return std::nullopt;
}

} // namespace

FileStatus Prepare_Replacement(const std::string& path, std::string_view bytes, Replacement& out,
                               Links links) {
    out = Replacement{};
    std::string target;
    bool existed = false;
    if (FileStatus err = replacedFile(path, links, target, existed)) return err;
    NewFileOptions options;
    if (existed) options.like = target;
    std::string temp;
    if (FileStatus err =
            Write_Temp_File(Folder_Of(target), File_Name_Of(target), bytes, temp, options)) {
        err->path = path;
        return err;
    }
    out.path = path;
    out.target = target;
    out.temp = temp;
    return std::nullopt;
}

FileStatus Commit_Replacement(Replacement& r) {
    if (const int err = Rename_Replace(r.temp, r.target)) {
        Discard_Replacement(r);
        return Errno_Error(r.path, "cannot replace the file", err);
    }
    r.temp.clear();
    return std::nullopt;
}

void Discard_Replacement(Replacement& r) {
    if (r.temp.empty()) return;
    ::unlink(r.temp.c_str());
    r.temp.clear();
}

FileStatus Write_File_Atomic(const std::string& path, std::string_view bytes, Links links) {
    Replacement r;
    if (FileStatus err = Prepare_Replacement(path, bytes, r, links)) return err;
    if (FileStatus err = Commit_Replacement(r)) return err;
    Flush_Folder(Folder_Of(r.target));
    return std::nullopt;
}

} // namespace cf
