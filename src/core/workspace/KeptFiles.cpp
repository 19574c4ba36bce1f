#include "core/workspace/KeptFiles.h"

#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace cf {

namespace {

// At most this many are kept; past it a removal frees at once.
constexpr size_t kMostKept = 256;

std::mutex g_mutex;
bool g_keep = false;
std::vector<int> g_kept;

bool worthKeeping(const struct stat& st) {
    return S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_blocks > 0);
}

// Adds `fd` to the kept ones, or closes it when they are not kept or are too many.
void keep(int fd) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_keep && g_kept.size() < kMostKept) {
            g_kept.push_back(fd);
            return;
        }
    }
    ::close(fd);
}

bool keeping() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_keep && g_kept.size() < kMostKept;
}

} // namespace

void Keep_Removed_Files(bool on) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_keep = on;
}

void Keep_Before_Removal(int dirFd, const char* name, const struct stat* known) {
    if (!keeping() || (known && !worthKeeping(*known))) return;
    // Never through a link, and never waiting on a device or a pipe.
    const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !worthKeeping(st)) {
        ::close(fd);
        return;
    }
    keep(fd);
}

void Keep_Removed_Folder(int fd) {
    if (fd >= 0) keep(fd);
}

std::vector<int> Take_Kept_Files() {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<int> out;
    out.swap(g_kept);
    return out;
}

} // namespace cf
