#include "core/workspace/TempFiles.h"

#include "core/workspace/FilePaths.h"
#include "core/workspace/KeptFiles.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace cf {

// ---- Temporary files and their removal on SIGINT and SIGTERM

namespace {

constexpr char kTempMark[] = ".~cf";
// When the slots are all taken, a further path is not noted, and a signal leaves it on the disk.
constexpr int kTempSlots = 8;

// The temporary files this process has open, for the signal handler: fixed storage, written
// only by the one thread that writes files, read by the handler.
struct TempSlot {
    volatile sig_atomic_t used = 0;
    char path[PATH_MAX] = {};
};
TempSlot g_temp[kTempSlots];
bool g_handlersInstalled = false;

// Runs as a signal handler, so it keeps to async-signal-safe calls and fixed storage, with no
// allocation. A slot does not say whether it holds a file or a folder: each used one gets both
// unlink and rmdir, and the call of the wrong kind merely fails.
extern "C" void removeTempFilesAndDie(int sig) {
    const int savedErrno = errno;
    for (TempSlot& s : g_temp)
        if (s.used) ::unlink(s.path);
    // Then the temporary folders, innermost (made last) first, once their files are gone.
    for (int i = kTempSlots - 1; i >= 0; --i)
        if (g_temp[i].used) ::rmdir(g_temp[i].path);
    errno = savedErrno;
    ::signal(sig, SIG_DFL);
    ::raise(sig); // delivered, with its default action, when the handler returns
}

// Installs the handler for SIGINT and SIGTERM where nobody else handles them.
void installHandlers() {
    if (g_handlersInstalled) return;
    g_handlersInstalled = true;
    for (int sig : {SIGINT, SIGTERM}) {
        struct sigaction cur {};
        // A signal that is ignored or already has a handler keeps that setting.
        if (::sigaction(sig, nullptr, &cur) != 0 || cur.sa_handler != SIG_DFL) continue;
        struct sigaction sa {};
        sa.sa_handler = removeTempFilesAndDie;
        sigemptyset(&sa.sa_mask);
        ::sigaction(sig, &sa, nullptr);
    }
}

void rememberTemp(const std::string& path) {
    if (path.size() >= PATH_MAX) return;
    installHandlers();
    for (TempSlot& s : g_temp)
        if (!s.used) {
            // The path goes in before the flag, since the handler acts on any slot marked used.
            std::memcpy(s.path, path.c_str(), path.size() + 1);
            s.used = 1;
            return;
        }
}

std::string randomSuffix() {
    static std::mt19937_64 rng(
        std::random_device{}() ^
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string s(6, 'x');
    // Is_Temp_File_Name expects exactly six characters from this set of letters and digits, so a
    // change of either has to be made there as well.
    for (char& c : s)
        c = kChars[rng() % (sizeof kChars - 1)];
    return s;
}

bool isAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

int Create_Temp_File(const std::string& folder, const std::string& finalName,
                     std::string& tempPath) {
    const std::string base = Join_Path(folder.empty() ? std::string(".") : folder,
                                       "." + finalName + kTempMark +
                                           std::to_string(static_cast<long>(::getpid())) + "-");
    // No interrupt between the file's creation and its note for the handler.
    HoldInterrupts hold;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = base + randomSuffix();
        // 0666: the kernel takes the umask off, as for any new file.
        int fd = ::open(tempPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            rememberTemp(tempPath);
            return fd;
        }
        // O_EXCL makes a name already taken fail with EEXIST, which a new suffix can cure. Other
        // errors, such as a missing folder, would only repeat.
        if (errno != EEXIST) break;
    }
    tempPath.clear();
    return -1;
}

void Remove_On_Interrupt(const std::string& path) {
    rememberTemp(path);
}

void Forget_Temp_File(const std::string& tempPath) {
    for (TempSlot& s : g_temp)
        if (s.used && tempPath == s.path) {
            // Until the slot is freed, a signal removes whatever file then bears this path.
            s.used = 0;
            return;
        }
}

bool Is_Temp_File_Name(const std::string& name, long* pid) {
    if (name.size() < 2 || name[0] != '.') return false;
    // Searches from the end, as the final name may contain the mark itself. In
    // ".a.xml.~cf1234-aB3xY9" the mark is at 6, the digits run from 10 to 13, and six characters
    // follow the dash.
    const size_t mark = name.rfind(kTempMark);
    if (mark == std::string::npos || mark < 2) return false;
    size_t i = mark + sizeof kTempMark - 1;
    const size_t digits = i;
    long value = 0;
    // Stops after ten digits, which bounds the value; an eleventh digit then fails the test for
    // the dash.
    while (i < name.size() && name[i] >= '0' && name[i] <= '9' && i - digits < 10)
        value = value * 10 + (name[i++] - '0');
    if (i == digits || i >= name.size() || name[i] != '-') return false;
    ++i;
    if (name.size() - i != 6) return false;
    for (; i < name.size(); ++i)
        if (!isAlnum(name[i])) return false;
    if (pid) *pid = value;
    return true;
}

void Remove_Stale_Temp_Files(const std::string& folder) {
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return;
    const long self = static_cast<long>(::getpid());
    while (dirent* e = ::readdir(d)) {
        long pid = 0;
        // Ids of 0 or less are left out because kill() takes them for process groups, not for one
        // process.
        if (!Is_Temp_File_Name(e->d_name, &pid) || pid == self || pid <= 0) continue;
        // Signal 0 is not delivered but only tests for the process. Just ESRCH proves that it is
        // gone; EPERM, for instance, means that it runs under another user.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue; // still running
        struct stat st {};
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

// Saves the previous mask for the destructor to restore, so a hold inside another one leaves the
// signals blocked until the outer one ends.
HoldInterrupts::HoldInterrupts() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    ::sigprocmask(SIG_BLOCK, &set, &old_);
}

HoldInterrupts::~HoldInterrupts() {
    ::sigprocmask(SIG_SETMASK, &old_, nullptr);
}

// Asks for the folder's own entries, such as a fresh rename, to reach the disk. It is a best
// effort: a failure is not reported.
void Sync_Folder(const std::string& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// ---- Folders put in place whole

int Create_Temp_Folder(const std::string& parent, const std::string& finalName,
                       std::string& tempPath) {
    const std::string base = Join_Path(parent.empty() ? std::string(".") : parent,
                                       "." + finalName + kTempMark +
                                           std::to_string(static_cast<long>(::getpid())) + "-");
    // As with files, a signal must not come between mkdir and the note, or the folder would stay
    // behind.
    HoldInterrupts hold;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = base + randomSuffix();
        if (::mkdir(tempPath.c_str(), 0777) == 0) {
            rememberTemp(tempPath);
            return 0;
        }
        if (errno != EEXIST) break;
    }
    tempPath.clear();
    return -1;
}

namespace {

// Removes what the open folder `fd` holds that is no folder, then its empty subfolders.
void emptyFolder(int fd) {
    DIR* d = ::fdopendir(::dup(fd));
    if (!d) return;
    std::vector<std::string> subfolders;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            subfolders.push_back(name);
        } else {
            Keep_Before_Removal(fd, e->d_name, &st);
            ::unlinkat(fd, e->d_name, 0); // a link itself, never what it leads to
        }
    }
    ::closedir(d);
    for (const std::string& name : subfolders) {
        Keep_Before_Removal(fd, name.c_str());
        ::unlinkat(fd, name.c_str(), AT_REMOVEDIR); // only when empty
    }
}

void removeFolderAt(int parentFd, const char* name) {
    const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    emptyFolder(fd);
    if (::unlinkat(parentFd, name, AT_REMOVEDIR) == 0)
        Keep_Removed_Folder(fd);
    else
        ::close(fd);
}

} // namespace

void Remove_Stale_Temp_Folders(const std::string& parent) {
    DIR* d = ::opendir(parent.empty() ? "." : parent.c_str());
    if (!d) return;
    const long self = static_cast<long>(::getpid());
    // Collects the names first, so that the removals do not change the folder while readdir() goes
    // through it.
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(d)) {
        long pid = 0;
        if (!Is_Temp_File_Name(e->d_name, &pid) || pid == self || pid <= 0) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue; // still running
        struct stat st {};
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
            stale.push_back(e->d_name);
    }
    for (const std::string& name : stale)
        removeFolderAt(::dirfd(d), name.c_str());
    ::closedir(d);
}

void Remove_Own_Folder(const std::string& folder) {
    removeFolderAt(AT_FDCWD, folder.c_str());
    // Forgotten only after the removal, so a signal in between still finds the slot. The path must
    // be spelled as it was when noted, since the slots are compared as text.
    Forget_Temp_File(folder);
}

// Swaps the two names in one step, so neither is absent at any moment; both have to exist.
int Exchange_Names(const std::string& a, const std::string& b) {
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0 ? 0 : errno;
}

int Rename_No_Replace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These errors can mean that the flag is not supported, so the fallback is tried. Any other,
    // EEXIST among them, is the final answer.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    // A file system without the flag: the check and the rename are two steps there.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

} // namespace cf
