#pragma once
// What a configuration's folder name may hold: one folder name, shown as one line, listed.

#include <optional>
#include <string>

namespace cf {

// Why a name is refused: the text index of the message (kTxNameRefusedChar, kTxNameRefusedControl,
// kTxNameRefusedDot, kTxNameRefusedUtf8, kTxNameRefusedEnd or kTxNameRefusedDevice) and what
// fills its %1 (the character, "U+000A", "0xFF", the device name as typed; empty for the dot and
// the end).
struct NameRefusal {
    int text;
    std::string what;
};

// The first reason `name` cannot be a configuration's name, or nothing: a path separator, bytes
// that are not UTF-8 text, a leading dot (a hidden folder, which the list skips, and the prefix
// of the work folders a clean-up removes), a control character (which would break the lines of
// a listing), a blank or a dot at the end (which Windows drops from a folder's name), or a device
// name Windows reserves (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, with any extension).
// The empty name, "." and ".." are Check_New_Configuration_Name's matter.
std::optional<NameRefusal> Refused_Name(const std::string& name);

} // namespace cf
