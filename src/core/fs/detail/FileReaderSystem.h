#pragma once
// What the shared reads (FileReader.cpp) ask of each system's FileReader implementation.

#include "core/fs/FileReader.h"

#include <sys/types.h>

namespace cf::detail {

// The kind and size of the file open in `file`; false, with errno set, when the system cannot
// tell.
bool Examine_Open_File(const FileReader& file, mode_t& mode, unsigned long long& size);

// "is a folder, not a file" and the like, for a path that names no regular file.
FileError Not_A_File(const std::string& path, mode_t mode);

} // namespace cf::detail
