/*
 * Turns a failed system call into an error and prints errors as one line, like "rows.cfg:3:7:
 * message", without position when line is 0.
 */
#include "core/fs/FileError.h"

#include <cstring>

namespace cf {

std::string FileError::Describe() const {
    std::string s = path;
    if (line > 0) s += ":" + std::to_string(line) + ":" + std::to_string(column);
    s += ": " + message;
    return s;
}

FileError Errno_Error(const std::string& path, const char* what, int err) {
    return FileError{path, std::string(what) + ": " + std::strerror(err), 0, 0};
}

} // namespace cf
