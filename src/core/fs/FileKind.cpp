// What every system's file kinds share: their words. A kind the system has no mode bits for
// (Windows has no sockets or links in a mode) is simply never named.
#include "core/fs/FileKind.h"

#include <sys/stat.h>

namespace cf {

const char* File_Kind_Text(mode_t m) {
    if (S_ISDIR(m)) return "a folder";
    if (S_ISFIFO(m)) return "a FIFO";
    if (S_ISCHR(m)) return "a character device";
    if (S_ISBLK(m)) return "a block device";
#ifdef S_ISSOCK
    if (S_ISSOCK(m)) return "a socket";
#endif
#ifdef S_ISLNK
    if (S_ISLNK(m)) return "a symbolic link";
#endif
    return "something other than a file";
}

} // namespace cf
