#pragma once
// The folder and name parts of paths.

#include <string>

namespace cf {

// The folder part of a path ("." for a bare name).
std::string Folder_Of(const std::string& path);

// The last part of a path, its name in its folder.
std::string File_Name_Of(const std::string& path);

// Joins a folder and a name with the platform's separator.
std::string Join_Path(const std::string& folder, const std::string& name);

} // namespace cf
