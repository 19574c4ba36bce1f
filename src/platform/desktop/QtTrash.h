#pragma once
// The trash of the desktop by Qt's rules (the freedesktop.org trash on Linux).

#include "platform/Trash.h"

namespace cf::platform {

class QtTrash : public Trash {
public:
    bool Move_To_Trash(const std::string& path, std::string& why) override;
};

} // namespace cf::platform
