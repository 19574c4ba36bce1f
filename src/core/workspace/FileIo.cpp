/*
 * Reads files up to a size limit, and replaces files through temporary names beside the final one.
 * A write passes through Prepare_Replacement, which fills a temporary file, then
 * Commit_Replacement, which renames it over the target, and last Sync_Folder. Create_Temp_File and
 * Create_Temp_Folder put the process number into the name and note the path in a slot table shared
 * with the signal handler; Forget_Temp_File clears that note once the path is renamed or removed.
 * What ended processes left behind is recognised by its name and deleted. FileBatch holds flushing
 * back so that several files reach the disk together.
 */
#include "core/workspace/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace cf {

namespace fs = std::filesystem;

bool File_Exists(const std::string& path) {
    std::error_code ec;
    // A link is followed to what it names. The error code form does not throw on a failed status,
    // which counts as no file.
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool Folder_Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

// True for an empty path or a name that is not there. A dangling link is not missing, since lstat
// looks at the link itself, and neither is a path that fails with another error such as EACCES.
// Read_If_Present depends on this to report such cases rather than take them for an absent file.
bool File_Missing(const std::string& path) {
    if (path.empty()) return true;
    struct stat st {};
    return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

std::string Join_Path(const std::string& folder, const std::string& name) {
    // An empty folder gives the bare name, which stays relative; a leading "/" here would turn it
    // into a path from the root.
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

namespace {

FileError errnoError(const std::string& path, const char* what, int err) {
    return FileError{path, std::string(what) + ": " + std::strerror(err), 0, 0};
}

const char* kindOf(mode_t m) {
    if (S_ISDIR(m)) return "a folder";
    if (S_ISFIFO(m)) return "a FIFO";
    if (S_ISCHR(m)) return "a character device";
    if (S_ISBLK(m)) return "a block device";
    if (S_ISSOCK(m)) return "a socket";
    if (S_ISLNK(m)) return "a symbolic link";
    return "something other than a file";
}

FileError notAFile(const std::string& path, mode_t m) {
    return FileError{path, std::string("is ") + kindOf(m) + ", not a file", 0, 0};
}

// Why `path` could not be opened: a dangling link is named as such, since "no such file" for
// a name the user can see listed would mislead.
FileError openError(const std::string& path, int err) {
    struct stat st {};
    if (err == ENOENT && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        return FileError{path, "is a symbolic link to a file that does not exist", 0, 0};
    return errnoError(path, "cannot open the file", err);
}

// Reads until the end, or until more than `maxBytes` came.
FileStatus readAll(FileReader& file, const std::string& path, std::string& out, size_t maxBytes,
                   const char* tooLong) {
    char buf[65536];
    for (;;) {
        // One byte more than the limit allows is asked for, so that excess shows. With a limit of
        // 100 and 40 bytes read, `room` is 61; with exactly 100 read it is 1, and that last read
        // tells a file that ends there from one that is too long.
        const size_t room = maxBytes - std::min(maxBytes, out.size()) + 1;
        size_t n = 0;
        if (FileStatus err = file.Read(buf, std::min(sizeof buf, room), n)) return err;
        if (n == 0) return std::nullopt;
        out.append(buf, n);
        if (out.size() > maxBytes) {
            // The caller gets no cut-off content that could be taken for the whole file.
            out.clear();
            return FileError{path, tooLong + std::to_string(maxBytes) + " bytes", 0, 0};
        }
    }
}

} // namespace

FileReader::~FileReader() {
    if (fd_ >= 0) ::close(fd_);
}

FileStatus FileReader::Open(const std::string& path, bool waitForWriter) {
    // A reader can be opened again; the earlier descriptor would leak otherwise. If the new open
    // fails, `fd_` becomes negative and the destructor has nothing to close.
    if (fd_ >= 0) ::close(fd_);
    path_ = path;
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang. O_NOCTTY keeps a terminal
    // opened by this path from becoming the controlling terminal.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (waitForWriter ? 0 : O_NONBLOCK));
    if (fd_ < 0) return openError(path, errno);
    if (!waitForWriter) {
        // The flag was wanted for the open alone; left set, a later read could fail with EAGAIN
        // instead of waiting for data.
        const int flags = ::fcntl(fd_, F_GETFL);
        if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    }
    return std::nullopt;
}

// Makes one successful read, which may bring fewer bytes than `size`, so callers loop. Success
// with `got` at 0 means the end of the file when `size` is not 0.
FileStatus FileReader::Read(char* to, size_t size, size_t& got) {
    got = 0;
    for (;;) {
        const ssize_t n = ::read(fd_, to, size);
        if (n >= 0) {
            got = static_cast<size_t>(n);
            return std::nullopt;
        }
        if (errno != EINTR) return errnoError(path_, "cannot read the file", errno);
    }
}

FileStatus Read_File(const std::string& path, std::string& out, size_t maxBytes) {
    out.clear();
    FileReader file;
    if (FileStatus err = file.Open(path)) return err;
    struct stat st {};
    // The open descriptor is examined, not the path, so the checks hold for the very file that is
    // read even if the name is given to another one meanwhile.
    if (::fstat(file.Descriptor(), &st) != 0)
        return errnoError(path, "cannot examine the file", errno);
    if (!S_ISREG(st.st_mode)) return notAFile(path, st.st_mode);
    // A file already too long is refused before any memory is set aside for it; readAll applies
    // the limit again in case the file grows.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        return FileError{path,
                         "is " + std::to_string(st.st_size) + " bytes long, more than the " +
                             std::to_string(maxBytes) + " bytes read from such a file",
                         0, 0};
    out.reserve(static_cast<size_t>(st.st_size));
    return readAll(file, path, out, maxBytes, "grew while read past ");
}

FileStatus Read_If_Present(const std::string& path, std::optional<std::string>& out,
                           size_t maxBytes) {
    out.reset();
    // Success with `out` left empty means that there is no file. One that vanishes between this
    // check and the open is reported as an error.
    if (File_Missing(path)) return std::nullopt;
    // Read into a local string first, so that a failed read leaves `out` without a value.
    std::string bytes;
    if (FileStatus err = Read_File(path, bytes, maxBytes)) return err;
    out = std::move(bytes);
    return std::nullopt;
}

// Unlike Read_File it also takes devices and FIFOs, refusing only folders. Their reported size
// says nothing about how much will come, so the limit is applied to the bytes as they arrive.
FileStatus Read_Bounded(const std::string& path, std::string& out, size_t maxBytes) {
    out.clear();
    FileReader file;
    if (FileStatus err = file.Open(path)) return err;
    struct stat st {};
    if (::fstat(file.Descriptor(), &st) == 0 && S_ISDIR(st.st_mode))
        return notAFile(path, st.st_mode);
    return readAll(file, path, out, maxBytes, "is longer than ");
}

// ---- Temporary files and their removal on SIGINT and SIGTERM

namespace {

constexpr char kTempMark[] = ".~cf";
// This is the number of temporary paths that can be noted at one time.
constexpr int kTempSlots = 8;

// The temporary files this process has open, for the signal handler: fixed storage, written
// only by the one thread that writes files, read by the handler.
struct TempSlot {
    // Of a type that a signal handler may read while the program is changing it.
    volatile sig_atomic_t used = 0;
    char path[PATH_MAX] = {};
};
TempSlot g_temp[kTempSlots];
bool g_handlersInstalled = false;

extern "C" void removeTempFilesAndDie(int sig) {
    const int savedErrno = errno;
    // A slot may hold a file or a folder: unlink fails on a folder, which is left for the rmdir
    // pass below.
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
        // A signal that is ignored or already handled keeps its setting, so a program started with
        // SIGINT ignored goes on ignoring it.
        if (::sigaction(sig, nullptr, &cur) != 0 || cur.sa_handler != SIG_DFL) continue;
        struct sigaction sa {};
        sa.sa_handler = removeTempFilesAndDie;
        sigemptyset(&sa.sa_mask);
        ::sigaction(sig, &sa, nullptr);
    }
}

void rememberTemp(const std::string& path) {
    // Too long for a slot with its ending zero byte; such a path is not noted, and an interrupt
    // leaves it in place.
    if (path.size() >= PATH_MAX) return;
    installHandlers();
    // The first free slot is taken. When all are in use the path is not noted, and nothing tells
    // the caller.
    for (TempSlot& s : g_temp)
        if (!s.used) {
            // The path is copied before `used` is set, because the handler acts on each slot
            // marked as used and must not meet half a path.
            std::memcpy(s.path, path.c_str(), path.size() + 1);
            s.used = 1;
            return;
        }
}

std::string randomSuffix() {
    // Seeded once, at the first call, from the random device and the clock together.
    static std::mt19937_64 rng(std::random_device{}() ^
                               static_cast<uint64_t>(
                                   std::chrono::steady_clock::now().time_since_epoch().count()));
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Is_Temp_File_Name accepts exactly six characters after the dash, so the two lengths must
    // change together.
    std::string s(6, 'x');
    // The subtraction leaves out the zero byte that ends the array, which must not get into a
    // name.
    for (char& c : s)
        c = kChars[rng() % (sizeof kChars - 1)];
    return s;
}

// Compares plain ASCII ranges, so the answer does not depend on the locale as that of std::isalnum
// does.
bool isAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

int Create_Temp_File(const std::string& folder, const std::string& finalName,
                     std::string& tempPath) {
    // For "ParGen.xml" in process 1234 the name comes out like ".ParGen.xml.~cf1234-aB3xY9". The
    // number lets a later run see whether the owner is still alive, and staying in the target's
    // folder lets a rename put the file in place.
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
        // Only a name already taken is worth another try; other errors would come back with a new
        // suffix as well.
        if (errno != EEXIST) break;
    }
    // The caller sees -1 and an empty path, and finds the reason in `errno`.
    tempPath.clear();
    return -1;
}

// The note stays until Forget_Temp_File is called with the same text; until then an interrupt
// deletes the path.
void Remove_On_Interrupt(const std::string& path) {
    rememberTemp(path);
}

// Frees the slot and leaves the disk alone. A path that was not noted is ignored.
void Forget_Temp_File(const std::string& tempPath) {
    for (TempSlot& s : g_temp)
        if (s.used && tempPath == s.path) {
            s.used = 0;
            return;
        }
}

bool Is_Temp_File_Name(const std::string& name, long* pid) {
    if (name.size() < 2 || name[0] != '.') return false;
    // The last mark counts, since the final name may contain one itself. In
    // ".ParGen.xml.~cf1234-aB3xY9" it is found at 11, the digits start at 15, the dash is at 19
    // and six characters remain.
    const size_t mark = name.rfind(kTempMark);
    // Below 2 there would be no final name between the leading dot and the mark.
    if (mark == std::string::npos || mark < 2) return false;
    size_t i = mark + sizeof kTempMark - 1;
    const size_t digits = i;
    long value = 0;
    // Takes ten digits at most, which bounds `value`; an eleventh then stands where the dash must
    // be, and the name is refused.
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
    // Cleaning up is a side task: a folder that cannot be listed is passed over without an error.
    if (!d) return;
    const long self = static_cast<long>(::getpid());
    while (dirent* e = ::readdir(d)) {
        long pid = 0;
        // This process may still be using its own files. A number of 0 must not reach kill, where
        // it would mean the whole process group.
        if (!Is_Temp_File_Name(e->d_name, &pid) || pid == self || pid <= 0) continue;
        // Signal 0 delivers nothing and only asks whether the process exists. ESRCH alone proves
        // it gone; EPERM means that it runs under another user.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue; // still running
        // Only regular files are deleted here; a folder with such a name is left to
        // Remove_Stale_Temp_Folders.
        struct stat st {};
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode))
            continue;
        ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

// Blocks both signals for the lifetime of the object. One that arrives meanwhile stays pending and
// is delivered after the destructor has restored the mask.
HoldInterrupts::HoldInterrupts() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    ::sigprocmask(SIG_BLOCK, &set, &old_);
}

// Puts back the earlier mask instead of unblocking the two signals, so a hold inside another hold
// does not end the outer one.
HoldInterrupts::~HoldInterrupts() {
    ::sigprocmask(SIG_SETMASK, &old_, nullptr);
}

// Flushes the folder's entries, so that a new or renamed file is still found under its name after
// a crash. Failures are not reported.
void Sync_Folder(const std::string& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// ---- Writes of several files flushed together

FileBatch::~FileBatch() {
    for (Item& f : files_)
        if (f.fd >= 0) ::close(f.fd);
}

FileStatus FileBatch::Create(const std::string& path, std::string_view bytes,
                             const struct stat* like) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return errnoError(path, "cannot create the file", errno);
    files_.push_back({path, fd});
    if (like) {
        if (::fchown(fd, like->st_uid, like->st_gid) != 0)
            (void)::fchown(fd, static_cast<uid_t>(-1), like->st_gid);
        if (::fchmod(fd, like->st_mode & 07777) != 0)
            return errnoError(path, "cannot set the permissions of the file", errno);
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errnoError(path, "cannot write the file", errno);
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
    // Several files created in one folder need only one flush of it.
    if (std::find(folders_.begin(), folders_.end(), folder) == folders_.end())
        folders_.push_back(folder);
}

void FileBatch::Start() {
    // Every file's writing starts before the first flush waits, so that the file system commits
    // them together and the later flushes find little or nothing left to do.
    for (Item& f : files_) {
        if (f.fd < 0) f.fd = ::open(f.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        // A length of 0 means up to the end of the file. This call only starts the writing and
        // promises nothing about the disk; the fsync in Flush does that.
        if (f.fd >= 0) (void)::sync_file_range(f.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
}

FileStatus FileBatch::Flush() {
    FileStatus first;
    Start();
    for (Item& f : files_) {
        if (f.fd < 0) f.fd = ::open(f.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (f.fd < 0 || ::fsync(f.fd) != 0) {
            if (!first) first = errnoError(f.path, "cannot write the file", errno);
        } else {
            ++flushed_;
        }
        if (f.fd >= 0 && ::close(f.fd) != 0 && !first)
            first = errnoError(f.path, "cannot write the file", errno);
        f.fd = -1;
    }
    // Folders follow the files, so that the contents are flushed before the names that lead to
    // them.
    for (const std::string& d : folders_) {
        Sync_Folder(d);
        ++flushed_;
    }
    files_.clear();
    folders_.clear();
    return first;
}

// ---- Folders put in place whole

int Create_Temp_Folder(const std::string& parent, const std::string& finalName,
                       std::string& tempPath) {
    // Uses the same pattern as Create_Temp_File, so Is_Temp_File_Name recognises folders too.
    // Success returns 0 here, not a descriptor.
    const std::string base = Join_Path(parent.empty() ? std::string(".") : parent,
                                       "." + finalName + kTempMark +
                                           std::to_string(static_cast<long>(::getpid())) + "-");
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
    // closedir also closes the descriptor it was given, so it gets a duplicate and the caller's
    // `fd` stays usable.
    DIR* d = ::fdopendir(::dup(fd));
    if (!d) return;
    std::vector<std::string> subfolders;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode))
            subfolders.push_back(name);
        else
            ::unlinkat(fd, e->d_name, 0); // a link itself, never what it leads to
    }
    ::closedir(d);
    // Goes one level deep: a subfolder that still holds something stays, and the folder around it
    // then cannot be removed either.
    for (const std::string& name : subfolders)
        ::unlinkat(fd, name.c_str(), AT_REMOVEDIR); // only when empty
}

void removeFolderAt(int parentFd, const char* name) {
    // O_NOFOLLOW refuses a link under this name, so the contents of a folder elsewhere are not
    // deleted through it.
    const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    emptyFolder(fd);
    ::close(fd);
    ::unlinkat(parentFd, name, AT_REMOVEDIR);
}

} // namespace

void Remove_Stale_Temp_Folders(const std::string& parent) {
    DIR* d = ::opendir(parent.empty() ? "." : parent.c_str());
    if (!d) return;
    const long self = static_cast<long>(::getpid());
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(d)) {
        long pid = 0;
        if (!Is_Temp_File_Name(e->d_name, &pid) || pid == self || pid <= 0) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue; // still running
        struct stat st {};
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
            stale.push_back(e->d_name);
    }
    // Names are gathered first, so nothing is removed while readdir is still going through the
    // folder. `d` stays open until the end because the removals are relative to its descriptor.
    for (const std::string& name : stale)
        removeFolderAt(::dirfd(d), name.c_str());
    ::closedir(d);
}

void Remove_Own_Folder(const std::string& folder) {
    removeFolderAt(AT_FDCWD, folder.c_str());
    // Forgotten only after the removal, so an interrupt in between still finds the folder noted.
    // `folder` must be spelled as it was when noted.
    Forget_Temp_File(folder);
}

// Swaps two existing names in one step, so neither is absent at any moment. Returns 0 or the error
// number; there is no fallback for a file system that cannot do it.
int Exchange_Names(const std::string& a, const std::string& b) {
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0 ? 0 : errno;
}

int Rename_No_Replace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These three codes can mean that the flag is not supported. Others, EEXIST among them, are
    // real answers and go straight back.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    // A file system without the flag: the check and the rename are two steps there.
    struct stat st {};
    // lstat makes a dangling link at `to` count as taken.
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// ---- The atomic writer

FileStatus Prepare_Replacement(const std::string& path, std::string_view bytes, Replacement& out,
                               bool flush) {
    // After a failure `temp` is therefore empty, and Discard_Replacement on the same record does
    // nothing.
    out = Replacement{};
    // What is replaced: the file itself, or the regular file a symbolic link leads to.
    std::string target = path;
    struct stat old {};
    bool existed = false;
    if (::lstat(path.c_str(), &old) == 0) {
        if (S_ISLNK(old.st_mode)) {
            char* real = ::realpath(path.c_str(), nullptr);
            if (!real) {
                const int err = errno;
                if (err == ENOENT)
                    return FileError{
                        path, "is a symbolic link to a file that does not exist; not replaced",
                        0, 0};
                return errnoError(path, "cannot follow the symbolic link", err);
            }
            // Everything below works beside the real file, so the rename replaces that file and
            // the link keeps pointing to it.
            target = real;
            std::free(real);
            if (::stat(target.c_str(), &old) != 0)
                return errnoError(path, "cannot examine the file", errno);
            if (!S_ISREG(old.st_mode))
                return FileError{path,
                                 std::string("is a symbolic link to ") + kindOf(old.st_mode) +
                                     ", not to a file; not replaced",
                                 0, 0};
        } else if (!S_ISREG(old.st_mode)) {
            return FileError{
                path, std::string("is ") + kindOf(old.st_mode) + ", not a file; not replaced", 0,
                0};
        }
        existed = true;
    } else if (errno != ENOENT) {
        return errnoError(path, "cannot examine the file", errno);
    }

    fs::path t(target);
    const std::string folder = t.has_parent_path() ? t.parent_path().string() : std::string(".");
    Remove_Stale_Temp_Files(folder);
    std::string tmp;
    int fd = Create_Temp_File(folder, t.filename().string(), tmp);
    if (fd < 0) return errnoError(path, "cannot create the file", errno);

    // `errno` is passed as an argument, which saves its value before close and unlink can change
    // it.
    auto fail = [&](const char* what, int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        Forget_Temp_File(tmp);
        return errnoError(path, what, err);
    };

    if (existed) {
        // The system's own answer for the user running the program: a file it may not write is
        // not replaced, even where the folder would allow the rename.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return fail("cannot write the file", errno);
        // Owner and group where allowed (a user may still give the file a group of their own),
        // then the permissions, which a change of owner may have cut.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0)
            (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        // The mask drops the file type and keeps the permission and special bits: 0100644 becomes
        // 0644.
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            return fail("cannot set the permissions of the file", errno);
    }

    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write the file", errno);
        }
        done += static_cast<size_t>(n);
    }
    // Flushed before the rename, since a crash could otherwise leave the final name on a file
    // whose bytes never reached the disk.
    if (flush && ::fsync(fd) != 0) return fail("cannot write the file", errno);
    const int closed = ::close(fd);
    // Linux releases the descriptor even when close fails, so `fail` must not close it a second
    // time.
    fd = -1;
    if (closed != 0) return fail("cannot write the file", errno);
    // The record is filled in only now, when a complete temporary file is ready for the commit.
    out.path = path;
    out.target = target;
    out.temp = tmp;
    return std::nullopt;
}

FileStatus Commit_Replacement(Replacement& r) {
    if (::rename(r.temp.c_str(), r.target.c_str()) != 0) {
        // Saved first, because the unlink in Discard_Replacement may overwrite it.
        const int err = errno;
        Discard_Replacement(r);
        return errnoError(r.path, "cannot replace the file", err);
    }
    // An interrupt just before this is harmless: the temporary name no longer exists, so the
    // handler's unlink finds nothing.
    Forget_Temp_File(r.temp);
    r.temp.clear();
    return std::nullopt;
}

void Discard_Replacement(Replacement& r) {
    // An empty `temp` marks a record already committed or discarded, so a repeated call has no
    // effect.
    if (r.temp.empty()) return;
    ::unlink(r.temp.c_str());
    Forget_Temp_File(r.temp);
    r.temp.clear();
}

std::string Folder_Of(const std::string& path) {
    fs::path p(path);
    // A bare "a.txt" gives "." so that the result can be opened as a folder; "/x/a.txt" gives
    // "/x".
    return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

FileStatus Write_File_Atomic(const std::string& path, std::string_view bytes) {
    Replacement r;
    if (FileStatus err = Prepare_Replacement(path, bytes, r)) return err;
    if (FileStatus err = Commit_Replacement(r)) return err;
    // The folder of `target` is flushed, not that of `path`: with a link the rename may have
    // happened in another folder.
    Sync_Folder(Folder_Of(r.target));
    return std::nullopt;
}

} // namespace cf
