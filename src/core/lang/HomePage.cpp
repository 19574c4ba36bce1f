#include "core/lang/HomePage.h"

#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/lang/Version.h"

#include <filesystem>

namespace cf {

std::string Home_Page_Url(const std::string& host, const std::string& softwareCode) {
    if (!Is_Plain_Host(host)) return {};
    return "http://" + host + kHomePagePath + "?" + kHomePageQueryKey + "=" + softwareCode;
}

std::string User_Guide_File(const std::string& programDir) {
    for (const char* place : {"guide/index.html", "../share/doc/cf40718/guide/index.html"}) {
        const std::string path = Join_Path(programDir, place);
        if (File_Exists(path)) return Utf8_Of(Fs_Path(path).lexically_normal());
    }
    return {};
}

} // namespace cf
