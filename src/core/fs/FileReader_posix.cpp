// Reading on POSIX systems: plain descriptors; a FIFO is opened without waiting for a writer
// unless asked.
#include "core/fs/FileReader.h"

#include "core/fs/detail/FileReaderSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cf {

namespace {

// Why `path` could not be opened: a dangling link is named as such, since "no such file" for
// a name the user can see listed would mislead.
FileError openError(const std::string& path, int err) {
    struct stat st {};
    if (err == ENOENT && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        return FileError{path, "is a symbolic link to a file that does not exist", 0, 0};
    return Errno_Error(path, "cannot open the file", err);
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

namespace detail {

bool Examine_Open_File(const FileReader& file, mode_t& mode, unsigned long long& size) {
    struct stat st {};
    if (::fstat(file.Descriptor(), &st) != 0) return false;
    mode = st.st_mode;
    size = static_cast<unsigned long long>(st.st_size);
    return true;
}

} // namespace detail

} // namespace cf
