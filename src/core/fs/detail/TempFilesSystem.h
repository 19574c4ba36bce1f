#pragma once
// What the shared clean-up of temporary names (TempFiles.cpp) asks of each system.

#include <ctime>
#include <string>

namespace cf::detail {

// The time the temporary file `path` (a link not followed) was last written; false when the
// system cannot tell.
bool Temp_Written_Time(const std::string& path, std::time_t& written);

// Removes the temporary folder `path` with what it holds unless its maker is at work (it holds
// the folder's lock).
void Remove_Temp_Folder_Unless_Held(const std::string& path);

} // namespace cf::detail
