// Folders on POSIX systems. Removals work through descriptors of the folders opened with
// O_NOFOLLOW, so that a name swapped for a link meanwhile is never followed.

#include "core/fs/Folders.h"

#include "core/fs/FilePaths.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cf {

namespace {

// Takes a mode from lstat or an fstatat that does not follow links; a mode from stat would never
// give Link.
PathKind kindOf(mode_t m) {
    if (S_ISREG(m)) return PathKind::File;
    if (S_ISDIR(m)) return PathKind::Folder;
    if (S_ISLNK(m)) return PathKind::Link;
    return PathKind::Other;
}

// Removes everything in the open folder `fd` (which it closes); the first errno, or 0.
int emptyFolderAt(int fd) {
    // On success the stream owns fd and closedir closes it; on failure fd is still ours, and errno
    // is saved before close can change it.
    DIR* d = ::fdopendir(fd);
    if (!d) {
        const int err = errno;
        ::close(fd);
        return err;
    }
    int first = 0;
    // The names are gathered before anything is removed, because POSIX leaves open what readdir
    // returns for entries that change during the listing.
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    for (const std::string& name : names) {
        struct stat st {};
        // An entry that cannot be examined is passed over without an error. If it is still there,
        // removing the parent folder fails and reports it.
        if (::fstatat(::dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            // Should the name have become a link since fstatat, O_NOFOLLOW makes this open fail
            // instead of leading the removal elsewhere.
            const int sub =
                ::openat(::dirfd(d), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // The recursive call closes sub. Each level keeps its own folder open meanwhile, so a
            // tree 50 folders deep holds about 50 descriptors.
            int err = sub < 0 ? errno : emptyFolderAt(sub);
            if (!err && ::unlinkat(::dirfd(d), name.c_str(), AT_REMOVEDIR) != 0) err = errno;
            // Only the first error is kept, and the loop goes on to remove the remaining entries.
            if (err && !first) first = err;
        } else if (::unlinkat(::dirfd(d), name.c_str(), 0) != 0 && errno != ENOENT && !first) {
            first = errno;
        }
    }
    ::closedir(d);
    return first;
}

} // namespace

bool Is_Writable_Folder(const std::string& dir) {
    // Creating or removing a name needs both write and search permission on its folder.
    return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

PathKind Kind_Of(const std::string& path, int* error) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return PathKind::Missing;
        // Set for Unknown only; for any other kind the caller's value stays as it was.
        if (error) *error = errno;
        return PathKind::Unknown;
    }
    return kindOf(st.st_mode);
}

FileStatus List_Folder(const std::string& folder, std::vector<FolderEntry>& out) {
    out.clear();
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return Errno_Error(folder, "cannot read the folder", errno);
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        // An entry that vanishes between readdir and this call is still listed, as Unknown. Links
        // are not followed, so a link to a folder is a Link.
        const PathKind kind = ::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0
                                  ? kindOf(st.st_mode)
                                  : PathKind::Unknown;
        out.push_back({name, kind});
    }
    ::closedir(d);
    return std::nullopt;
}

FileStatus Make_Folder(const std::string& path) {
    // The process's umask takes its bits away from 0777: with umask 022 the folder gets 0755.
    if (::mkdir(path.c_str(), 0777) != 0)
        return Errno_Error(path, "cannot create the folder", errno);
    return std::nullopt;
}

int Rename_No_Replace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These three can mean that the flag or the call is not supported; any other error, EEXIST
    // among them, is the answer itself.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    // A file system without the flag: the check and the rename are two steps there.
    struct stat st {};
    // lstat makes even a broken link count as an existing name, which rename would otherwise
    // replace.
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int Rename_Replace(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void Flush_Folder(const std::string& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

FileStatus Remove_File(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return Errno_Error(path, "cannot remove the file", errno);
    return std::nullopt;
}

FileStatus Remove_Tree(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT ? std::nullopt
                               : FileStatus(Errno_Error(path, "cannot remove", errno));
    // lstat reports a link to a folder as a link, so it goes to Remove_File and the folder behind
    // it stays untouched.
    if (!S_ISDIR(st.st_mode)) return Remove_File(path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    int err = fd < 0 ? errno : emptyFolderAt(fd);
    // Tried only after the folder was emptied without error; otherwise ENOTEMPTY would hide the
    // first real reason. emptyFolderAt has already closed fd.
    if (!err && ::rmdir(path.c_str()) != 0) err = errno;
    if (err) return Errno_Error(path, "cannot remove the folder", err);
    return std::nullopt;
}

FileStatus Check_Removable(const std::string& path) {
    const std::string parent = Folder_Of(path);
    // The name `path` is an entry of its parent, so the parent must be writable even when `path`
    // is a single file.
    if (!Is_Writable_Folder(parent))
        return Errno_Error(parent, "cannot remove from the folder", EACCES);
    if (Kind_Of(path) != PathKind::Folder) return std::nullopt;
    // Folders still to check, taken from the end. For a tree t holding t/a and t/b, t is checked
    // first, then its subfolders; links are not entered.
    std::vector<std::string> todo{path};
    while (!todo.empty()) {
        const std::string dir = todo.back();
        todo.pop_back();
        if (!Is_Writable_Folder(dir))
            return Errno_Error(dir, "cannot remove from the folder", EACCES);
        std::vector<FolderEntry> entries;
        if (FileStatus err = List_Folder(dir, entries)) return err;
        for (const FolderEntry& e : entries)
            if (e.kind == PathKind::Folder) todo.push_back(Join_Path(dir, e.name));
    }
    return std::nullopt;
}

void Copy_Owner_And_Mode(const std::string& like, const std::string& path) {
    struct stat st {};
    if (::stat(like.c_str(), &st) != 0) return;
    // Changing the owner usually needs privileges, so a refusal is followed by a try with the
    // group alone (-1 keeps the owner). The mode is set last because chown may clear the
    // set-user-ID and set-group-ID bits.
    if (::chown(path.c_str(), st.st_uid, st.st_gid) != 0)
        (void)::chown(path.c_str(), static_cast<uid_t>(-1), st.st_gid);
    (void)::chmod(path.c_str(), st.st_mode & 07777);
}

} // namespace cf
