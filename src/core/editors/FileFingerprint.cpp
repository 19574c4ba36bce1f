/*
 * Condenses a file into its time, size and content hash, and lets an editor write only if that
 * value is the same when taken again under the folder's lock.
 */
#include "core/editors/FileFingerprint.h"

#include "core/fs/ConfigLock.h"
#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/fs/FileReader.h"

#include <filesystem>
#include <system_error>

namespace cf {

namespace {

// FNV-1a, 64 bits: enough to tell two versions of a small file apart.
uint64_t contentHash(const std::string& bytes) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace

FileFingerprint Take_Fingerprint(const std::string& path) {
    // Stays at its defaults until everything has been read, so a failure never returns a
    // half-filled fingerprint.
    FileFingerprint f;
    if (!File_Exists(path)) return f;
    std::error_code ec;
    const auto modified = std::filesystem::last_write_time(Fs_Path(path), ec);
    if (ec) return f;
    std::string bytes;
    if (Read_File(path, bytes)) return f;
    f.exists = true;
    f.size = bytes.size();
    f.modified = static_cast<int64_t>(modified.time_since_epoch().count());
    f.hash = contentHash(bytes);
    return f;
}

bool Changed_On_Disk(const std::string& path, const FileFingerprint& shown) {
    return Take_Fingerprint(path) != shown;
}

FileStatus Write_If_Unchanged(const std::string& dir, const std::string& path,
                              FileFingerprint& expected, bool& changed,
                              const std::function<FileStatus()>& write) {
    // Reset before the lock is tried, so a lock error is not mistaken for a changed file.
    changed = false;
    return With_Configuration_Lock(dir, [&]() -> FileStatus {
        const FileFingerprint now = Take_Fingerprint(path);
        if (now != expected) {
            changed = true;
            // A second call with this value passes if the file has not changed again.
            expected = now;
            return std::nullopt;
        }
        // Runs with the lock held; `expected` is not renewed here after the write.
        return write();
    });
}

} // namespace cf
