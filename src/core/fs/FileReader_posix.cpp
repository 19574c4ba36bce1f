#include "core/fs/FileReader.h"

#include "core/fs/FileKind.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cf {

namespace {

FileError notAFile(const std::string& path, mode_t m) {
    return FileError{path, std::string("is ") + File_Kind_Text(m) + ", not a file", 0, 0};
}

// Why `path` could not be opened: a dangling link is named as such, since "no such file" for
// a name the user can see listed would mislead.
FileError openError(const std::string& path, int err) {
    struct stat st {};
    if (err == ENOENT && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        return FileError{path, "is a symbolic link to a file that does not exist", 0, 0};
    return Errno_Error(path, "cannot open the file", err);
}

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

} // namespace

FileReader::~FileReader() {
    if (fd_ >= 0) ::close(fd_);
}

FileStatus FileReader::Open(const std::string& path, bool waitForWriter) {
    if (fd_ >= 0) ::close(fd_);
    path_ = path;
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (waitForWriter ? 0 : O_NONBLOCK));
    if (fd_ < 0) return openError(path, errno);
    if (!waitForWriter) {
        const int flags = ::fcntl(fd_, F_GETFL);
        if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    }
    return std::nullopt;
}

FileStatus FileReader::Read(char* to, size_t size, size_t& got) {
    got = 0;
    for (;;) {
        const ssize_t n = ::read(fd_, to, size);
        if (n >= 0) {
            got = static_cast<size_t>(n);
            return std::nullopt;
        }
        if (errno != EINTR) return Errno_Error(path_, "cannot read the file", errno);
    }
}

FileStatus Read_File(const std::string& path, std::string& out, size_t maxBytes) {
    out.clear();
    FileReader file;
    if (FileStatus err = file.Open(path)) return err;
    struct stat st {};
    if (::fstat(file.Descriptor(), &st) != 0)
        return Errno_Error(path, "cannot examine the file", errno);
    if (!S_ISREG(st.st_mode)) return notAFile(path, st.st_mode);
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
    if (File_Missing(path)) return std::nullopt;
    std::string bytes;
    if (FileStatus err = Read_File(path, bytes, maxBytes)) return err;
    out = std::move(bytes);
    return std::nullopt;
}

FileStatus Read_Bounded(const std::string& path, std::string& out, size_t maxBytes) {
    out.clear();
    FileReader file;
    if (FileStatus err = file.Open(path)) return err;
    struct stat st {};
    if (::fstat(file.Descriptor(), &st) == 0 && S_ISDIR(st.st_mode))
        return notAFile(path, st.st_mode);
    return readAll(file, path, out, maxBytes, "is longer than ");
}

} // namespace cf
