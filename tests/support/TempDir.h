#pragma once
// A temporary folder for one test, removed with everything in it at the end. A folder that
// cannot be made throws, so the test fails before it writes anywhere (an empty path would put
// its files at the root).

#include <cerrno>
#ifdef _WIN32
#include <direct.h>
#include <process.h>
#endif
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace cf::test {

class TempDir {
public:
    TempDir() {
#ifdef _WIN32
        // No mkdtemp on Windows: a new name of the process and a counter, made exclusively.
        static unsigned counter = 0;
        std::string tmp = std::filesystem::temp_directory_path().string();
        while (!tmp.empty() && (tmp.back() == '\\' || tmp.back() == '/'))
            tmp.pop_back();
        const std::string base = tmp + "\\cf40718-" + std::to_string(::_getpid()) + "-";
        for (;;) {
            std::string p = base + std::to_string(++counter);
            if (::_mkdir(p.c_str()) == 0) {
                path_ = p;
                return;
            }
            if (errno != EEXIST)
                throw std::runtime_error("mkdir " + p + ": " + std::strerror(errno));
        }
#else
        std::string tmpl = (std::filesystem::temp_directory_path() / "cf40718-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            throw std::runtime_error("mkdtemp " + tmpl + ": " + std::strerror(errno));
        path_ = tmpl;
#endif
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const {
        return path_;
    }
    std::string operator/(const std::string& name) const {
        return path_ + "/" + name;
    }

    std::string write(const std::string& name, const std::string& bytes) const {
        std::string p = *this / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(*this / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string path_;
};

} // namespace cf::test
