#pragma once
// Between the shared part of the temporary files (TempFiles.cpp) and each system's.

#include "core/fs/FileError.h"

#include <ctime>
#include <functional>
#include <string>

namespace cf::detail {

// Shared: tries new temporary names for `finalName` in `folder` (into `tempPath`) until `create`
// makes one. `create` returns its error and sets `taken` when the name exists already; another
// error, or a hundred names taken, ends the trying with that error and `tempPath` empty.
FileStatus
Try_Temp_Names(const std::string& folder, const std::string& finalName, std::string& tempPath,
               const std::function<FileStatus(const std::string& path, bool& taken)>& create);

// Each system's:

// The time the temporary file `path` (a link not followed) was last written; false when the
// system cannot tell.
bool Temp_Written_Time(const std::string& path, std::time_t& written);

// Removes the temporary folder `path` with what it holds unless its maker is at work (it holds
// the folder's lock).
void Remove_Temp_Folder_Unless_Held(const std::string& path);

} // namespace cf::detail
