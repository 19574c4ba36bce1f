#include "core/json/Json.h"

#include <cmath>

namespace cf {

Json Json_Number(double v) {
    if (!std::isfinite(v)) return nullptr;
    return v;
}

std::string Json_Text(const Json& doc, int indent) {
    return doc.dump(indent, ' ', false, Json::error_handler_t::replace) + "\n";
}

} // namespace cf
