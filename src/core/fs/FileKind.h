#pragma once
// What a path names: a file, a folder, or nothing at all, and the words for any other kind.

#include <ctime>
#include <string>
#include <sys/types.h>

namespace cf {

bool File_Exists(const std::string& path);   // a regular file (or a link to one)
bool Folder_Exists(const std::string& path); // a directory (or a link to one)

// True only when nothing at all of that name exists. A folder, a FIFO, a device, a link (even
// a broken one or a loop) or a path that cannot be examined is not missing: reading it gives
// an error instead of the defaults of a missing file.
bool File_Missing(const std::string& path);

// The time `path` (a link followed) was last modified, 0 when it cannot be told.
std::time_t Modified_Time(const std::string& path);

// Whether the running user may change the file `path`, as the system judges it for this user.
bool May_Write_File(const std::string& path);

// "a folder", "a FIFO", "a symbolic link", ...: the kind of a file's mode that is no regular file,
// for messages.
const char* File_Kind_Text(mode_t mode);

} // namespace cf
