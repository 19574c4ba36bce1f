// Whole-file and piecewise reads on Windows: the C runtime's descriptors, opened through the
// wide call so that any name works.
#include "core/fs/FileReader.h"

#include "core/fs/FileKind.h"
#include "core/fs/Wide_windows.h"

#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

namespace cf {

namespace {

FileError notAFile(const std::string& path, unsigned short m) {
    return FileError{path, std::string("is ") + File_Kind_Text(m) + ", not a file", 0, 0};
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
    if (fd_ >= 0) ::_close(fd_);
}

// Windows has no FIFOs in the file system: `waitForWriter` changes nothing here.
FileStatus FileReader::Open(const std::string& path, bool waitForWriter) {
    (void)waitForWriter;
    if (fd_ >= 0) ::_close(fd_);
    path_ = path;
    fd_ = ::_wopen(Wide_Path(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd_ < 0) {
        const int err = errno;
        if (Folder_Exists(path)) return notAFile(path, _S_IFDIR); // Windows says "access denied"
        return Errno_Error(path, "cannot open the file", err);
    }
    return std::nullopt;
}

FileStatus FileReader::Read(char* to, size_t size, size_t& got) {
    got = 0;
    const int n = ::_read(fd_, to, static_cast<unsigned>(std::min<size_t>(size, INT_MAX)));
    if (n < 0) return Errno_Error(path_, "cannot read the file", errno);
    got = static_cast<size_t>(n);
    return std::nullopt;
}

FileStatus Read_File(const std::string& path, std::string& out, size_t maxBytes) {
    out.clear();
    FileReader file;
    if (FileStatus err = file.Open(path)) return err;
    struct _stat64 st {};
    if (::_fstat64(file.Descriptor(), &st) != 0)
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
    if (Folder_Exists(path)) return notAFile(path, _S_IFDIR);
    FileReader file;
    if (FileStatus err = file.Open(path)) return err;
    return readAll(file, path, out, maxBytes, "is longer than ");
}

} // namespace cf
