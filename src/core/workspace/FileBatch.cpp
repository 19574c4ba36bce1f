/*
 * Creates files without waiting for the disk and flushes them later as a group. Create leaves its
 * descriptor open in `files_`, while Add_File stores only a path that Start or Flush opens. Flush
 * calls Start itself, syncs each file and then the folders, and empties both lists, so the batch
 * can be filled again.
 */
#include "core/workspace/FileBatch.h"

#include "core/workspace/FilePaths.h"
#include "core/workspace/TempFiles.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cf {

FileBatch::~FileBatch() {
    for (Item& f : files_)
        if (f.fd >= 0) ::close(f.fd);
}

FileStatus FileBatch::Create(const std::string& path, std::string_view bytes,
                             const struct stat* like) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return Errno_Error(path, "cannot create the file", errno);
    // Listed before the steps that can fail, so that the descriptor is closed by Flush or the
    // destructor even when Create returns an error.
    files_.push_back({path, fd});
    if (like) {
        if (::fchown(fd, like->st_uid, like->st_gid) != 0)
            (void)::fchown(fd, static_cast<uid_t>(-1), like->st_gid);
        // The mode comes after fchown, which can clear the set-user-ID and set-group-ID bits.
        if (::fchmod(fd, like->st_mode & 07777) != 0)
            return Errno_Error(path, "cannot set the permissions of the file", errno);
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Errno_Error(path, "cannot write the file", errno);
        }
        done += static_cast<size_t>(n);
    }
    Add_Folder(Folder_Of(path));
    return std::nullopt;
}

void FileBatch::Add_File(const std::string& path) {
    files_.push_back({path, -1});
}

void FileBatch::Add_Folder(const std::string& folder) {
    if (std::find(folders_.begin(), folders_.end(), folder) == folders_.end())
        folders_.push_back(folder);
}

void FileBatch::Start() {
    // Every file's writing starts before the first flush waits, so that the file system commits
    // them together and the later flushes find little or nothing left to do.
    for (Item& f : files_) {
        if (f.fd < 0) f.fd = ::open(f.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (f.fd >= 0) (void)::sync_file_range(f.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
}

FileStatus FileBatch::Flush() {
    FileStatus first;
    Start();
    for (Item& f : files_) {
        // A second try for a file Start could not open, so that `errno` below belongs to this
        // file.
        if (f.fd < 0) f.fd = ::open(f.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (f.fd < 0 || ::fsync(f.fd) != 0) {
            // The loop goes on after an error, so one bad file does not keep the others from being
            // flushed.
            if (!first) first = Errno_Error(f.path, "cannot write the file", errno);
        } else {
            ++flushed_;
        }
        if (f.fd >= 0 && ::close(f.fd) != 0 && !first)
            first = Errno_Error(f.path, "cannot write the file", errno);
        f.fd = -1;
    }
    for (const std::string& d : folders_) {
        Sync_Folder(d);
        ++flushed_;
    }
    files_.clear();
    folders_.clear();
    return first;
}

} // namespace cf
