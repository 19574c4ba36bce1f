// Temporary files and folders on POSIX systems: mkstemp-style names, O_EXCL | O_NOFOLLOW.

#include "core/fs/TempFiles.h"

#include "core/fs/FilePaths.h"
#include "core/fs/Folders.h"
#include "core/fs/detail/TempFilesSystem.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cf {

namespace {

// Writes every byte to `fd`; false with errno set on failure.
bool writeAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The new file `fd` takes over from `like`: refused when the running user may not write that
// one; else its owner and group where allowed, and its permissions. The failing step, or null.
const char* takeOver(int fd, const std::string& like, int& err) {
    struct stat old {};
    if (::stat(like.c_str(), &old) != 0) {
        err = errno;
        return "cannot examine the file";
    }
    // The system's own answer for the user running the program: a file it may not write is
    // not replaced, even where the folder would allow the rename.
    if (::faccessat(AT_FDCWD, like.c_str(), W_OK, AT_EACCESS) != 0) {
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

// Fills the new file `fd` at `path`, flushes and closes it; on failure removes it.
FileStatus fill(int fd, const std::string& path, const std::string& errorPath,
                std::string_view bytes, const NewFileOptions& options) {
    const char* what = nullptr;
    int err = 0;
    if (!options.like.empty()) what = takeOver(fd, options.like, err);
    if (!what && !writeAll(fd, bytes)) what = "cannot write the file", err = errno;
    // fdatasync: the bytes and the size; the rest of the metadata is not needed to read them.
    if (!what && ::fdatasync(fd) != 0) what = "cannot write the file", err = errno;
    if (::close(fd) != 0 && !what) what = "cannot write the file", err = errno;
    if (!what) return std::nullopt;
    ::unlink(path.c_str());
    return Errno_Error(errorPath, what, err);
}

} // namespace

FileStatus Write_Temp_File(const std::string& folder, const std::string& finalName,
                           std::string_view bytes, std::string& tempPath,
                           const NewFileOptions& options) {
    const std::string finalPath = Join_Path(folder, finalName);
    return detail::Try_Temp_Names(
        folder, finalName, tempPath, [&](const std::string& path, bool& taken) -> FileStatus {
            // 0666: the kernel takes the umask off, as for any new file.
            const int fd =
                ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
            if (fd >= 0) return fill(fd, path, finalPath, bytes, options);
            taken = errno == EEXIST;
            return Errno_Error(finalPath, "cannot create the file", errno);
        });
}

FileStatus Write_New_File(const std::string& path, std::string_view bytes,
                          const NewFileOptions& options) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return Errno_Error(path, "cannot create the file", errno);
    return fill(fd, path, path, bytes, options);
}

FileStatus Create_Temp_Folder(const std::string& parent, const std::string& finalName,
                              std::string& tempPath, ConfigurationLock* hold) {
    const std::string base = Temp_Name_Base(parent, finalName);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = base + Temp_Name_Suffix();
        if (::mkdir(tempPath.c_str(), 0777) == 0) {
            if (!hold || !hold->Acquire(tempPath, 0)) return std::nullopt;
            // Another run's clean-up took the new, empty folder for a killed run's before the
            // lock was had here (it holds it, or has removed it): another name.
            ::rmdir(tempPath.c_str());
            continue;
        }
        if (errno != EEXIST) break;
    }
    const int err = errno;
    tempPath.clear();
    return Errno_Error(Join_Path(parent, finalName), "cannot create the folder", err);
}

namespace detail {

bool Temp_Written_Time(const std::string& path, std::time_t& written) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return false;
    written = st.st_mtime;
    return true;
}

// The probe's lock is held until the folder is gone: a maker that made the folder but has not
// locked it yet finds it taken and makes another.
void Remove_Temp_Folder_Unless_Held(const std::string& path) {
    ConfigurationLock probe;
    if (probe.Acquire(path, 0)) return; // its maker is at work
    (void)Remove_Tree(path);
}

} // namespace detail

} // namespace cf
