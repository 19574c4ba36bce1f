/*
 * Decides whether one syncfs can stand in for many single flushes, and issues it if so.
 * Flush_Folders checks that the folders share a device, then hands the first to
 * Commit_File_System, which checks the file system type, then the pending writes from
 * /proc/meminfo, and only then commits. A failed check ends in false, and Flush_Folders falls back
 * to Sync_Folder for each folder.
 */
#include "core/workspace/FileSystemCommit.h"

#include "core/workspace/TempFiles.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace cf {

bool Commits_Every_File(unsigned long fileSystemType) {
    // The local file systems this tool is used on. A network or user-space file system may take
    // a commit as a no-op; those are flushed file by file.
    switch (fileSystemType) {
    case 0xEF53UL:     // ext2, ext3, ext4
    case 0x58465342UL: // XFS
    case 0x9123683EUL: // Btrfs
    case 0x01021994UL: // tmpfs: nothing to write
        return true;
    default:
        return false;
    }
}

long Pending_Writes_Kb(const std::string& meminfo) {
    const std::string text = "\n" + meminfo; // every key then follows a line break
    long total = 0;
    // The line break and the colon pin the whole name, so "WritebackTmp:" is not taken for
    // "Writeback:". Dirty at 120 kB and Writeback at 8 kB give 128.
    for (const std::string_view key : {"\nDirty:", "\nWriteback:"}) {
        const size_t at = text.find(key);
        if (at == std::string::npos) return -1;
        const char* from = text.c_str() + at + key.size();
        char* end = nullptr;
        errno = 0;
        const long kb = std::strtol(from, &end, 10);
        if (end == from || errno != 0 || kb < 0) return -1;
        total += kb;
    }
    return total;
}

namespace {

long pendingWritesKb() {
    const int fd = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    std::string text(8192, '\0');
    const ssize_t n = ::read(fd, text.data(), text.size());
    ::close(fd);
    if (n <= 0) return -1;
    text.resize(static_cast<size_t>(n));
    return Pending_Writes_Kb(text);
}

} // namespace

bool Commit_File_System(const std::string& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    struct statfs fs {};
    // fstatfs must succeed before f_type is looked at. The cast matches the unsigned constants, as
    // 0x9123683E would be negative in a signed 32-bit field.
    bool ok = ::fstatfs(fd, &fs) == 0 && Commits_Every_File(static_cast<unsigned long>(fs.f_type));
    if (ok) {
        const long pending = pendingWritesKb();
        // An unreadable figure, -1, has to be refused here, since it would pass the upper limit
        // alone.
        ok = pending >= 0 && pending <= kCommitCarryLimitKb;
    }
    ok = ok && ::syncfs(fd) == 0;
    ::close(fd);
    return ok;
}

long long Device_Of(const std::string& path) {
    struct stat st {};
    return ::stat(path.empty() ? "." : path.c_str(), &st) == 0 ? static_cast<long long>(st.st_dev)
                                                                : -1;
}

long long Device_Of(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? static_cast<long long>(st.st_dev) : -1;
}

void Flush_Folders(const std::vector<std::string>& folders) {
    if (folders.empty()) return;
    if (folders.size() > 1) {
        const long long device = Device_Of(folders.front());
        // An unknown device (-1) never counts as shared; otherwise two folders that both fail stat
        // would compare equal.
        bool shared = device >= 0;
        for (const std::string& f : folders)
            shared = shared && Device_Of(f) == device;
        if (shared && Commit_File_System(folders.front())) return;
    }
    for (const std::string& f : folders)
        Sync_Folder(f);
}

} // namespace cf
