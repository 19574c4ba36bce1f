#pragma once
// File-system faults for tests: a folder that has become read-only (for root too), a small file
// system that is full, and a snapshot of a folder to show that a failure changed no file.
//
// Mounts are made in a mount namespace private to the test process (entered once, by the thread
// that runs the tests), so they are gone with the process even when a test crashes, and nobody
// else on the machine sees them. Where mounting is not allowed, the read-only folder falls back
// to permissions (which hold for everyone but root); a test that cannot have its fault skips
// with the reason.

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <random>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace cf::test {

// Empty once the calling thread is in a private mount namespace; else why it cannot be.
inline const std::string& Mount_Unavailable() {
    static const std::string reason = []() -> std::string {
        if (::unshare(CLONE_NEWNS) != 0)
            return std::string("no private mount namespace: ") + std::strerror(errno);
        // Mounts made from here on must not reach the parent namespace.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("mounts cannot be made private: ") + std::strerror(errno);
        return {};
    }();
    return reason;
}

// Makes an existing folder and everything below it read-only while the object lives: a
// read-only bind mount of the folder onto itself, or, where mounting is not allowed and the
// process is not root, the permissions of the folder (enough for what the tool writes: every
// file is replaced through a new file in the same folder).
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string folder) : folder_(std::move(folder)) {
        if (Mount_Unavailable().empty()) {
            if (::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) != 0) {
                unavailable_ = std::string("bind mount: ") + std::strerror(errno);
                return;
            }
            if (::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                        nullptr) != 0) {
                unavailable_ = std::string("read-only remount: ") + std::strerror(errno);
                ::umount2(folder_.c_str(), MNT_DETACH);
                return;
            }
            mounted_ = true;
        } else if (::geteuid() != 0) {
            namespace fs = std::filesystem;
            std::error_code ec;
            fs::permissions(
                folder_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                fs::perm_options::remove, ec);
            if (ec)
                unavailable_ = "chmod: " + ec.message();
            else
                chmodded_ = true;
        } else {
            unavailable_ = "root ignores permissions and " + Mount_Unavailable();
        }
    }
    ~ReadOnlyFolder() { Release(); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Writable again.
    void Release() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
        if (chmodded_) {
            std::error_code ec;
            std::filesystem::permissions(folder_, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, ec);
        }
        mounted_ = chmodded_ = false;
    }

    // Why the folder could not be made read-only; empty when it is.
    const std::string& unavailable() const { return unavailable_; }

private:
    std::string folder_;
    std::string unavailable_;
    bool mounted_ = false;
    bool chmodded_ = false;
};

// A small tmpfs mounted on an existing empty folder while the object lives. Fill() takes its free
// space, leaving a given number of pages, with a file named kFillerName at its top.
class SmallFileSystem {
public:
    static constexpr char kFillerName[] = ".filler";

    SmallFileSystem(std::string folder, size_t kib) : folder_(std::move(folder)) {
        if (!Mount_Unavailable().empty()) {
            unavailable_ = Mount_Unavailable();
            return;
        }
        const std::string options = "size=" + std::to_string(kib) + "k,mode=0755";
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            unavailable_ = std::string("tmpfs mount: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallFileSystem() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    const std::string& unavailable() const { return unavailable_; }

    static size_t Page() { return static_cast<size_t>(::sysconf(_SC_PAGESIZE)); }

    size_t Free_Bytes() const {
        struct statvfs s {};
        if (::statvfs(folder_.c_str(), &s) != 0) return 0;
        return static_cast<size_t>(s.f_bavail) * s.f_frsize;
    }

    // Fills the file system until the kernel refuses, then gives back `pagesLeft` pages. True
    // when exactly that much room is left.
    bool Fill(size_t pagesLeft = 0) {
        const std::string filler = folder_ + "/" + kFillerName;
        int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        const std::string chunk(Page(), 'F');
        for (;;) {
            ssize_t n = ::write(fd, chunk.data(), chunk.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
        }
        const off_t size = ::lseek(fd, 0, SEEK_END);
        const off_t keep = size - static_cast<off_t>(pagesLeft * Page());
        const bool ok = keep >= 0 && ::ftruncate(fd, keep) == 0;
        ::close(fd);
        return ok && Free_Bytes() == pagesLeft * Page();
    }

private:
    std::string folder_;
    std::string unavailable_;
    bool mounted_ = false;
};

// Every file and folder under `root`, by relative path (folders end with "/" and map to "").
using Snapshot = std::map<std::string, std::string>;

inline Snapshot Take_Snapshot(const std::string& root) {
    namespace fs = std::filesystem;
    Snapshot out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string rel = fs::relative(it->path(), root).string();
        if (it->is_directory()) {
            out[rel + "/"] = "";
            continue;
        }
        std::string bytes;
        if (FILE* f = std::fopen(it->path().c_str(), "rb")) {
            char buf[65536];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
                bytes.append(buf, n);
            std::fclose(f);
        } else {
            bytes = "<unreadable>";
        }
        out[rel] = std::move(bytes);
    }
    return out;
}

// What differs between two snapshots, one line per path; empty when nothing changed. Contents
// are never printed (they may be megabytes), only their sizes.
inline std::vector<std::string> Changes(const Snapshot& before, const Snapshot& after) {
    std::vector<std::string> out;
    for (const auto& [path, bytes] : before) {
        auto it = after.find(path);
        if (it == after.end())
            out.push_back("removed " + path);
        else if (it->second != bytes)
            out.push_back("changed " + path + " (" + std::to_string(bytes.size()) + " -> " +
                          std::to_string(it->second.size()) + " bytes)");
    }
    for (const auto& [path, bytes] : after)
        if (!before.count(path)) out.push_back("added " + path);
    return out;
}

// Ten megabytes of junk in three kinds, for the readers of the tool's files.
enum class Junk { Binary, Unclosed, DeepWellFormed };

inline const char* Junk_Name(Junk j) {
    switch (j) {
    case Junk::Binary:
        return "Binary";
    case Junk::Unclosed:
        return "Unclosed";
    case Junk::DeepWellFormed:
        return "DeepWellFormed";
    }
    return "?";
}

inline constexpr size_t kJunkBytes = 10u << 20;

inline std::string Make_Junk(Junk j) {
    std::string s;
    s.reserve(kJunkBytes);
    switch (j) {
    case Junk::Binary: {
        // Random bytes from a fixed seed, so every run reads the same junk.
        std::mt19937 rng(40718);
        while (s.size() < kJunkBytes) {
            const uint32_t v = rng();
            s.append(reinterpret_cast<const char*>(&v), sizeof v);
        }
        break;
    }
    case Junk::Unclosed: // elements opened a million times and never closed
        while (s.size() + 3 <= kJunkBytes)
            s += "<a>";
        break;
    case Junk::DeepWellFormed: { // a document nested about 1.3 million levels deep
        const size_t depth = kJunkBytes / 7;
        for (size_t i = 0; i < depth; ++i)
            s += "<a>";
        for (size_t i = 0; i < depth; ++i)
            s += "</a>";
        break;
    }
    }
    return s;
}

} // namespace cf::test
