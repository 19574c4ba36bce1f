#include "core/fs/FilePaths.h"

#include <filesystem>

namespace cf {

std::string Join_Path(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// Through char8_t both ways: on POSIX a copy of the bytes, on Windows a UTF-8 <-> UTF-16
// conversion.
std::filesystem::path Fs_Path(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8_Of(const std::filesystem::path& path) {
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

std::string Folder_Of(const std::string& path) {
    std::filesystem::path p = Fs_Path(path);
    return p.has_parent_path() ? Utf8_Of(p.parent_path()) : std::string(".");
}

std::string File_Name_Of(const std::string& path) {
    return Utf8_Of(Fs_Path(path).filename());
}

} // namespace cf
