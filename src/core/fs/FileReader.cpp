// What every system's reads share: the limits and the messages. The descriptors themselves are
// each system's (FileReader_posix.cpp, FileReader_windows.cpp).
#include "core/fs/FileReader.h"

#include "core/fs/FileKind.h"
#include "core/fs/detail/FileReaderSystem.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace cf {

namespace detail {

FileError Not_A_File(const std::string& path, mode_t mode) {
    return FileError{path, std::string("is ") + File_Kind_Text(mode) + ", not a file", 0, 0};
}

} // namespace detail

namespace {

// Reads until the end, or until more than `maxBytes` came.
FileStatus readAll(FileReader& file, const std::string& path, std::string& out, size_t maxBytes,
                   const char* tooLong) {
    char buf[65536];
    for (;;) {
        const size_t room = maxBytes - std::min(maxBytes, out.size()) + 1;
        size_t n = 0;
        if (FileStatus err = file.Read(buf, std::min(sizeof buf, room), n)) return err;
        if (n == 0) return std::nullopt;
        out.append(buf, n);
        if (out.size() > maxBytes) {
            out.clear();
            return FileError{path, tooLong + std::to_string(maxBytes) + " bytes", 0, 0};
        }
    }
}

// What the system says of a file just opened; `examineErr` is the errno when it could not tell.
struct Opened {
    mode_t mode = 0;
    unsigned long long size = 0;
    int examineErr = 0;
};

FileStatus openExamined(FileReader& file, const std::string& path, Opened& opened) {
    if (FileStatus err = file.Open(path)) return err;
    if (!detail::Examine_Open_File(file, opened.mode, opened.size)) opened.examineErr = errno;
    return std::nullopt;
}

} // namespace

FileStatus Read_File(const std::string& path, std::string& out, size_t maxBytes) {
    out.clear();
    FileReader file;
    Opened opened;
    if (FileStatus err = openExamined(file, path, opened)) return err;
    if (opened.examineErr) return Errno_Error(path, "cannot examine the file", opened.examineErr);
    if (!S_ISREG(opened.mode)) return detail::Not_A_File(path, opened.mode);
    if (opened.size > maxBytes)
        return FileError{path,
                         "is " + std::to_string(opened.size) + " bytes long, more than the " +
                             std::to_string(maxBytes) + " bytes read from such a file",
                         0, 0};
    out.reserve(static_cast<size_t>(opened.size));
    return readAll(file, path, out, maxBytes, "grew while read past ");
}

FileStatus Read_If_Present(const std::string& path, std::optional<std::string>& out,
                           size_t maxBytes) {
    out.reset();
    if (File_Missing(path)) return std::nullopt;
    std::string bytes;
    if (FileStatus err = Read_File(path, bytes, maxBytes)) return err;
    out = std::move(bytes);
    return std::nullopt;
}

// A folder is refused by name, not read (on Windows FileReader::Open already refuses one).
FileStatus Read_Bounded(const std::string& path, std::string& out, size_t maxBytes) {
    out.clear();
    FileReader file;
    Opened opened;
    if (FileStatus err = openExamined(file, path, opened)) return err;
    if (!opened.examineErr && S_ISDIR(opened.mode)) return detail::Not_A_File(path, opened.mode);
    return readAll(file, path, out, maxBytes, "is longer than ");
}

} // namespace cf
