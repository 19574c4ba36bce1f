/*
 * Builds an error's text; the position appears only when line is positive.
 */
#include "core/workspace/FileError.h"

namespace cf {

std::string FileError::describe() const {
    std::string s = path;
    if (line > 0) s += ":" + std::to_string(line) + ":" + std::to_string(column);
    s += ": " + message;
    return s;
}

} // namespace cf
