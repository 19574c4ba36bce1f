/*
 * Each question about a path is answered by a fresh system call, and a lookup that fails gives a
 * plain false or 0.
 */
#include "core/fs/FileKind.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace cf {

namespace fs = std::filesystem;

bool File_Exists(const std::string& path) {
    // Taking an error_code keeps a failed lookup from throwing; is_regular_file then returns
    // false.
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool Folder_Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool File_Missing(const std::string& path) {
    if (path.empty()) return true;
    struct stat st {};
    return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

std::time_t Modified_Time(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
}

bool May_Write_File(const std::string& path) {
    return ::access(path.c_str(), W_OK) == 0;
}

} // namespace cf
