/*
 * Keeps values that JSON cannot hold from breaking the output.
 */
#include "core/json/Json.h"

#include "core/workspace/Utf8.h"

#include <cmath>

namespace cf {

Json Json_Number(double v) {
    if (!std::isfinite(v)) return nullptr;
    return v;
}

std::string Json_Text(const Json& doc, int indent) {
    // The replace handler is needed because the library's default one throws on invalid UTF-8.
    return doc.dump(indent, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool Is_Utf8(std::string_view s) {
    return First_Invalid_Utf8(s) == std::string_view::npos;
}

} // namespace cf
