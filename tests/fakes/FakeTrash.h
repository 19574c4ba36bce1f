#pragma once
// A trash in a folder of the test's own: what is moved there is renamed into it, and kept; or
// no trash at all.

#include "platform/Trash.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace cf::test {

class FakeTrash : public platform::Trash {
public:
    bool Move_To_Trash(const std::string& path, std::string& why) override {
        asked.push_back(path);
        if (folder.empty()) {
            why = "no trash on this file system";
            return false;
        }
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        const std::string to = folder + "/" + std::filesystem::path(path).filename().string() +
                               "." + std::to_string(asked.size());
        if (std::rename(path.c_str(), to.c_str()) != 0) {
            why = "cannot move";
            return false;
        }
        return true;
    }
    std::string folder; // where the trash is; empty: there is none
    std::vector<std::string> asked;
};

} // namespace cf::test
