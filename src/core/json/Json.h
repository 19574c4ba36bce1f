#pragma once
// The JSON the tools write, through nlohmann-json: objects keep the order their keys were set
// in, a number that is not finite is null, and text that is not UTF-8 is still valid JSON.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace cf {

using Json = nlohmann::ordered_json;

// `v`, or null when it is not finite (NaN, an infinity), which JSON has no number for.
Json Json_Number(double v);

// The document as text, indented by `indent` spaces a level (-1: on one line), with a final
// line break. Bytes of a string that are not UTF-8 are written as U+FFFD; Is_Utf8 tells which
// strings that happens to, for the document to say so.
std::string Json_Text(const Json& doc, int indent = 2);

// True when `s` is well-formed UTF-8, so that JSON holds it unchanged.
bool Is_Utf8(std::string_view s);

} // namespace cf
