#pragma once
// Whole-file reads and atomic whole-file writes.

#include "core/workspace/FileError.h"

#include <string>
#include <string_view>

namespace cf {

bool File_Exists(const std::string& path);   // a regular file (or a link to one)
bool Folder_Exists(const std::string& path); // a directory (or a link to one)

// Reads the whole file into `out`.
FileStatus Read_File(const std::string& path, std::string& out);

// Replaces the file at `path` with `bytes`: the bytes go to a temporary file in the same folder,
// which is flushed to disk and then renamed over the old file. On any failure the old file is
// left as it was, the temporary file is removed and the error is returned.
FileStatus Write_File_Atomic(const std::string& path, std::string_view bytes);

// Joins a folder and a name with the platform's separator.
std::string Join_Path(const std::string& folder, const std::string& name);

} // namespace cf
