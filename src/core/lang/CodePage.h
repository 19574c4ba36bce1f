#pragma once
// Text in a code page turned into UTF-8: the system's own converter (iconv on POSIX systems,
// MultiByteToWideChar on Windows) behind one function.

#include <optional>
#include <string>
#include <string_view>

namespace cf {

// Converts `in` from `encoding` ("UTF-8", "UTF-16LE", "UTF-16BE", "WINDOWS-1252", "ISO-8859-1",
// "ISO-8859-2", "ISO-8859-15", "CP437", "SHIFT_JIS") to UTF-8; nothing on any invalid or
// incomplete sequence, and for an encoding the system does not know.
std::optional<std::string> Code_Page_To_Utf8(std::string_view in, const char* encoding);

} // namespace cf
