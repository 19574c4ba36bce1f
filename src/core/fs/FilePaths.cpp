#include "core/fs/FilePaths.h"

#include <filesystem>

namespace cf {

std::string Join_Path(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::string Folder_Of(const std::string& path) {
    std::filesystem::path p(path);
    return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

std::string File_Name_Of(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

} // namespace cf
