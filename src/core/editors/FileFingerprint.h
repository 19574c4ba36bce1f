#pragma once
// What an editor remembers of a configuration file when it shows it, so that OK can tell whether
// someone else (cf40718 learn --into, another configurator, a hand edit) wrote the file since.

#include "core/fs/FileError.h"

#include <cstdint>
#include <functional>
#include <string>

namespace cf {

struct FileFingerprint {
    bool exists = false;
    uint64_t size = 0;
    int64_t modified = 0; // last write time, in the file system's ticks (nanoseconds here)
    uint64_t hash = 0;    // of the whole content

    bool operator==(const FileFingerprint&) const = default;
};

// The file as it is now; a missing or unreadable file gives `exists` false.
FileFingerprint Take_Fingerprint(const std::string& path);

// The file was created, removed, rewritten or touched since `shown` was taken.
bool Changed_On_Disk(const std::string& path, const FileFingerprint& shown);

// An editor's OK: under one hold of the lock of the configuration folder `dir`, compares `path`
// with `expected` and runs `write` only when the file is still as expected. When it is not,
// nothing is written, `changed` is set and `expected` becomes the file as it is now (what the
// user is then asked about). The lock's error (busy) or the write's own error otherwise.
FileStatus Write_If_Unchanged(const std::string& dir, const std::string& path,
                              FileFingerprint& expected, bool& changed,
                              const std::function<FileStatus()>& write);

} // namespace cf
