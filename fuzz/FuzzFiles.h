#pragma once
// A scratch folder for fuzz targets that read files, removed when the process ends.

#include "core/fs/AtomicFile.h"
#include "core/fs/FilePaths.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace cf::fuzz {

class Scratch {
public:
    Scratch() {
        // Memory-backed when the system has it: the writer flushes every file to disk.
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string tmpl = (base / "cf-fuzz-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string write(const std::string& name, const std::string& bytes) const {
        std::string p = Join_Path(path_, name);
        Write_File_Atomic(p, bytes);
        return p;
    }

private:
    std::string path_;
};

} // namespace cf::fuzz
