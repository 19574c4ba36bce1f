/*
 * Gathers files and folders so that they can be put on disk together. Create writes the bytes at
 * once and keeps the descriptor open, while Add_File records only a path that is opened later.
 * Flush tries one commit of the whole file system, unless Commit_Together was already called, and
 * falls back to an fsync per file and then the folders. Both flags last until Flush resets them.
 */
#include "core/workspace/FileBatch.h"

#include "core/workspace/FilePaths.h"
#include "core/workspace/FileSystemCommit.h"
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
    // Recorded before any later step can fail, so that Flush or the destructor closes the
    // descriptor.
    files_.push_back({path, fd});
    if (like) {
        // Owner before mode, because a change of owner can clear the set-user-ID and set-group-ID
        // bits. When the owner is refused, the group alone is tried.
        if (::fchown(fd, like->st_uid, like->st_gid) != 0)
            (void)::fchown(fd, static_cast<uid_t>(-1), like->st_gid);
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
        // Offset 0 with length 0 means up to the end of the file. This only starts the writing, so
        // Flush still needs fsync.
        if (f.fd >= 0) (void)::sync_file_range(f.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
}

bool FileBatch::Commit_Together(std::initializer_list<FileBatch*> batches,
                                const std::string& folder) {
    bool any = false;
    for (FileBatch* b : batches) {
        any = any || !b->files_.empty() || !b->folders_.empty();
        b->commitTried_ = true; // whatever comes of it, one try is enough
    }
    const long long device = any ? Device_Of(folder) : -1;
    if (device < 0) return false;
    for (FileBatch* b : batches) {
        for (Item& f : b->files_) {
            if (f.fd < 0) f.fd = ::open(f.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            if (f.fd < 0 || Device_Of(f.fd) != device) return false;
        }
        for (const std::string& d : b->folders_)
            if (Device_Of(d) != device) return false;
    }
    // By now every file and folder is known to lie on this device. Once committed_ is set, Flush
    // skips every fsync, so nothing may be added between this call and Flush.
    if (!Commit_File_System(folder)) return false;
    for (FileBatch* b : batches)
        b->committed_ = true;
    return true;
}

FileStatus FileBatch::Flush() {
    FileStatus first;
    if (!commitTried_ && !files_.empty()) Commit_Together({this}, Folder_Of(files_.front().path));
    if (!committed_) Start();
    // An error does not end the loop: the remaining files are still flushed and closed, and the
    // first error is kept.
    for (Item& f : files_) {
        if (!committed_) {
            if (f.fd < 0) f.fd = ::open(f.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            if ((f.fd < 0 || ::fsync(f.fd) != 0) && !first)
                first = Errno_Error(f.path, "cannot write the file", errno);
        }
        if (f.fd >= 0 && ::close(f.fd) != 0 && !first)
            first = Errno_Error(f.path, "cannot write the file", errno);
        f.fd = -1;
    }
    if (!committed_)
        for (const std::string& d : folders_)
            Sync_Folder(d);
    files_.clear();
    folders_.clear();
    committed_ = commitTried_ = false;
    return first;
}

} // namespace cf
