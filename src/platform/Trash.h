#pragma once
// The desktop's trash, where a deleted configuration goes so that the user can take it back.

#include <string>

namespace cf::platform {

class Trash {
public:
    virtual ~Trash() = default;
    // Moves the file or folder at `path` to the trash. False, with the reason in `why`, when
    // there is no trash for it (none on that file system, or it cannot be written).
    virtual bool Move_To_Trash(const std::string& path, std::string& why) = 0;
};

} // namespace cf::platform
