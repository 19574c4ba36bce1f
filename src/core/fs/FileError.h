#pragma once
// A failure to read or write one of the tool's files, carried back to whoever shows it.

#include <optional>
#include <string>

namespace cf {

struct FileError {
    std::string path;
    std::string message; // what went wrong, without the path
    int line = 0;        // 1-based position of a parse error; 0 when not a parse error
    int column = 0;
    bool busy = false; // another writer held the configuration's lock (ConfigLock.h)

    // One line for the user: the file, the position when known, and the message.
    std::string Describe() const;
};

// Success, or the error.
using FileStatus = std::optional<FileError>;

// The error of a system call that failed with `err`: "cannot open the file: No such file or
// directory".
FileError Errno_Error(const std::string& path, const char* what, int err);

} // namespace cf
