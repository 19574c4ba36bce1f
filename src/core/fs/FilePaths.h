#pragma once
// The folder and name parts of paths.

#include <filesystem>
#include <string>

namespace cf {

// The folder part of a path ("." for a bare name).
std::string Folder_Of(const std::string& path);

// The last part of a path, its name in its folder.
std::string File_Name_Of(const std::string& path);

// Joins a folder and a name with the platform's separator.
std::string Join_Path(const std::string& folder, const std::string& name);

// The core's paths are UTF-8 strings; std::filesystem reads and writes a plain string in the
// system's narrow encoding, which on Windows is the ANSI code page, not UTF-8. Every UTF-8 string
// becomes a path through Fs_Path and every path a string through Utf8_Of, so a folder named
// "Jürgen" means the same folder on every system.
std::filesystem::path Fs_Path(const std::string& utf8);
std::string Utf8_Of(const std::filesystem::path& path);

} // namespace cf
