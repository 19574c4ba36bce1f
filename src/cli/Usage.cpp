// The lines every command writes on standard error, shared by cf40718 and cf40718-listen.

#include "cli/Command.h"
#include "cli/Print.h"

namespace cf::cli {

std::string Escape_Controls(const std::string& text) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c >= 0x20 && c != 0x7f) {
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void Error_Line(const Command& cmd, const std::string& line) {
    // One line, whatever a name in it holds.
    Err() << "cf40718 " << cmd.name << ": " << Escape_Controls(line) << "\n";
}

int Fail(const Command& cmd, const std::string& line) {
    Error_Line(cmd, line);
    return kExitFailed;
}

int Usage_Error(const Command& cmd, const std::string& problem) {
    Error_Line(cmd, problem);
    Err() << cmd.usage;
    return kExitUsage;
}

} // namespace cf::cli
