#pragma once
// The OS services' side of the wide-call helpers: the file layer's, under the names used here.

#include "core/fs/Wide_windows.h"

#include <string>

namespace cf::platform {

using cf::From_Wide;
using cf::To_Wide;

inline std::string Error_Text(DWORD code) {
    return cf::Win32_Error_Text(code);
}

} // namespace cf::platform
