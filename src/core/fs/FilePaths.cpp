#include "core/fs/FilePaths.h"

#include <filesystem>

namespace cf {

std::string Join_Path(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

namespace {

// The core's paths are UTF-8; std::filesystem takes a plain string in the system's narrow
// encoding, which on Windows is not UTF-8: through char8_t both ways, every system agrees.
std::filesystem::path fsPath(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Of(const std::filesystem::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

} // namespace

std::string Folder_Of(const std::string& path) {
    std::filesystem::path p = fsPath(path);
    return p.has_parent_path() ? utf8Of(p.parent_path()) : std::string(".");
}

std::string File_Name_Of(const std::string& path) {
    return utf8Of(fsPath(path).filename());
}

} // namespace cf
