// Whole-file replacement on POSIX systems: a temporary file, fdatasync, rename(2), the folder
// fsync'd.

#include "core/fs/AtomicFile.h"

#include "core/fs/FileKind.h"
#include "core/fs/detail/AtomicFileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace cf {

namespace detail {

FileStatus Replaced_File(const std::string& path, Links links, std::string& target, bool& existed) {
    target = path;
    existed = false;
    struct stat st {};
    // lstat describes a link itself; stat would follow it and the link test below would never
    // match.
    if (::lstat(path.c_str(), &st) != 0) {
        // A missing file is no error: `existed` stays false and the target is `path`, so a new
        // file is made.
        if (errno != ENOENT) return Errno_Error(path, "cannot examine the file", errno);
        return std::nullopt;
    }
    if (S_ISLNK(st.st_mode)) {
        // What the link leads to, for the message or for the write through it.
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real) {
            // Saved at once, because building the message strings may change errno.
            const int err = errno;
            if (err == ENOENT)
                return FileError{
                    path, "is a symbolic link to a file that does not exist; not replaced", 0, 0};
            return Errno_Error(path, "cannot follow the symbolic link", err);
        }
        // realpath allocated the buffer, so it is copied and then freed before any of the returns
        // below.
        target = real;
        std::free(real);
        // Refills `st`, which still describes the link, so that the type test judges the file it
        // leads to.
        if (::stat(target.c_str(), &st) != 0)
            return Errno_Error(path, "cannot examine the file", errno);
        if (!S_ISREG(st.st_mode))
            return FileError{path,
                             std::string("is a symbolic link to ") + File_Kind_Text(st.st_mode) +
                                 ", not to a file; not replaced",
                             0, 0};
        // Tested only after the link is resolved, so dangling links and links to folders get their
        // own messages under either setting.
        if (links == Links::Refuse) return Link_Refused(path, target);
    } else if (!S_ISREG(st.st_mode)) {
        return FileError{
            path, std::string("is ") + File_Kind_Text(st.st_mode) + ", not a file; not replaced", 0,
            0};
    }
    // Reached only for a regular file, named directly or through a followed link.
    existed = true;
    return std::nullopt;
}

FileError Replace_Error(const std::string& path, int err) {
    return Errno_Error(path, "cannot replace the file", err);
}

} // namespace detail

} // namespace cf
