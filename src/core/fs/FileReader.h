#pragma once
// Whole-file reads within a limit of bytes, and a file read in pieces.

#include "core/fs/FileError.h"

#include <cstddef>
#include <optional>
#include <string>

namespace cf {

// The largest configuration file the tool reads: far above any file of 250 rows, and small
// enough that a stray huge file is refused before it is parsed.
inline constexpr size_t kMaxConfigFileBytes = 16u << 20;

// Reads the whole file into `out`. Only a regular file (or a link to one) is read, and one
// longer than `maxBytes` is refused, with its size in the message, without reading it.
FileStatus Read_File(const std::string& path, std::string& out,
                     size_t maxBytes = kMaxConfigFileBytes);

// Reads a file that may be absent: only a missing file (File_Missing) leaves `out` empty without
// an error. Anything else of that name that cannot be read (a folder, a FIFO, a broken link, a
// link loop, no permission) is Read_File's error, naming the file and the reason.
FileStatus Read_If_Present(const std::string& path, std::optional<std::string>& out,
                           size_t maxBytes = kMaxConfigFileBytes);

// Reads at most `maxBytes` from any readable path, a pipe or a device included; input that goes
// on past `maxBytes` is refused as soon as the byte after the limit arrives.
FileStatus Read_Bounded(const std::string& path, std::string& out, size_t maxBytes);

// A file open for reading, read in pieces; the descriptor is closed when it goes. Every error
// names the path and says what failed: "cannot open the file: ...", "cannot read the file: ...".
class FileReader {
public:
    FileReader() = default;
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // Opens `path` for reading. A FIFO without a writer is not waited for unless `waitForWriter`
    // (a log may be streamed into one); the descriptor blocks on reads either way.
    FileStatus Open(const std::string& path, bool waitForWriter = false);
    // Reads the next piece, at most `size` bytes, into `to`; `got` is 0 at the end of the file.
    FileStatus Read(char* to, size_t size, size_t& got);
    // The open descriptor, -1 before Open succeeds.
    int Descriptor() const { return fd_; }

private:
    std::string path_;
    int fd_ = -1;
};

} // namespace cf
