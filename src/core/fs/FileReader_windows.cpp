// Whole-file and piecewise reads on Windows: the C runtime's descriptors, opened through the
// wide call so that any name works.
#include "core/fs/FileReader.h"

#include "core/fs/FileKind.h"
#include "core/fs/Wide_windows.h"
#include "core/fs/detail/FileReaderSystem.h"

#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

namespace cf {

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
        if (Folder_Exists(path))
            return detail::Not_A_File(path, _S_IFDIR); // Windows says "access denied"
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

namespace detail {

bool Examine_Open_File(const FileReader& file, mode_t& mode, unsigned long long& size) {
    struct _stat64 st {};
    if (::_fstat64(file.Descriptor(), &st) != 0) return false;
    mode = st.st_mode;
    size = static_cast<unsigned long long>(st.st_size);
    return true;
}

} // namespace detail

} // namespace cf
