#include "core/workspace/AtomicWrite.h"

#include "core/workspace/FileKind.h"
#include "core/workspace/FilePaths.h"
#include "core/workspace/TempFiles.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace cf {

namespace fs = std::filesystem;

namespace {

// What replacing `path` replaces: the file itself, or the regular file a symbolic link leads to
// (`target`), with its status in `old`; `existed` is false when nothing of that name exists.
// Anything else (a folder, a FIFO, a device, a broken link or a link loop) is refused.
FileStatus replacedFile(const std::string& path, std::string& target, struct stat& old,
                        bool& existed) {
    target = path;
    existed = false;
    if (::lstat(path.c_str(), &old) != 0) {
        if (errno != ENOENT) return Errno_Error(path, "cannot examine the file", errno);
        return std::nullopt;
    }
    if (S_ISLNK(old.st_mode)) {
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
        if (::stat(target.c_str(), &old) != 0)
            return Errno_Error(path, "cannot examine the file", errno);
        if (!S_ISREG(old.st_mode))
            return FileError{path,
                             std::string("is a symbolic link to ") + File_Kind_Text(old.st_mode) +
                                 ", not to a file; not replaced",
                             0, 0};
    } else if (!S_ISREG(old.st_mode)) {
        return FileError{
            path, std::string("is ") + File_Kind_Text(old.st_mode) + ", not a file; not replaced",
            0, 0};
    }
    existed = true;
    return std::nullopt;
}

// The new file `fd` takes over from the file it replaces: refused when the running user may not
// write that one; else its owner and group where allowed, and its permissions. The failing step
// and its errno, or null.
const char* takeOver(int fd, const std::string& target, const struct stat& old, int& err) {
    // The system's own answer for the user running the program: a file it may not write is
    // not replaced, even where the folder would allow the rename.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        err = errno;
        return "cannot write the file";
    }
    // Owner and group where allowed (a user may still give the file a group of their own),
    // then the permissions, which a change of owner may have cut.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    if (::fchmod(fd, old.st_mode & 07777) != 0) {
        err = errno;
        return "cannot set the permissions of the file";
    }
    return nullptr;
}

// Writes every byte to `fd`; false with errno set on failure.
bool writeAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

FileStatus Prepare_Replacement(const std::string& path, std::string_view bytes, Replacement& out,
                               bool flush) {
    out = Replacement{};
    std::string target;
    struct stat old {};
    bool existed = false;
    if (FileStatus err = replacedFile(path, target, old, existed)) return err;

    fs::path t(target);
    const std::string folder = t.has_parent_path() ? t.parent_path().string() : std::string(".");
    Remove_Stale_Temp_Files(folder);
    std::string tmp;
    int fd = Create_Temp_File(folder, t.filename().string(), tmp);
    if (fd < 0) return Errno_Error(path, "cannot create the file", errno);

    auto fail = [&](const char* what, int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        Forget_Temp_File(tmp);
        return Errno_Error(path, what, err);
    };

    if (existed) {
        int err = 0;
        if (const char* what = takeOver(fd, target, old, err)) return fail(what, err);
    }
    if (!writeAll(fd, bytes)) return fail("cannot write the file", errno);
    if (flush && ::fsync(fd) != 0) return fail("cannot write the file", errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail("cannot write the file", errno);
    out.path = path;
    out.target = target;
    out.temp = tmp;
    return std::nullopt;
}

FileStatus Commit_Replacement(Replacement& r) {
    if (::rename(r.temp.c_str(), r.target.c_str()) != 0) {
        const int err = errno;
        Discard_Replacement(r);
        return Errno_Error(r.path, "cannot replace the file", err);
    }
    Forget_Temp_File(r.temp);
    r.temp.clear();
    return std::nullopt;
}

void Discard_Replacement(Replacement& r) {
    if (r.temp.empty()) return;
    ::unlink(r.temp.c_str());
    Forget_Temp_File(r.temp);
    r.temp.clear();
}

FileStatus Write_File_Atomic(const std::string& path, std::string_view bytes) {
    Replacement r;
    if (FileStatus err = Prepare_Replacement(path, bytes, r)) return err;
    if (FileStatus err = Commit_Replacement(r)) return err;
    Sync_Folder(Folder_Of(r.target));
    return std::nullopt;
}

} // namespace cf
