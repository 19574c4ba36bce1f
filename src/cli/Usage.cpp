// The lines every command writes on standard error, shared by cf40718 and cf40718-listen.

#include "cli/Command.h"
#include "cli/Print.h"
#include "core/workspace/Utf8.h"

#include <cstring>

namespace cf::cli {

// Writes the commands' messages to standard error and settles their exit status. Error_Line sends
// its text through Escape_Controls, so that a line break in a name cannot split a message; Fail
// and Usage_Error add the status to return. Finish_Output flushes standard output and reports a
// write that failed at any time before.
std::string Escape_Controls(const std::string& text) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t n = Utf8_Sequence_Length(text, i);
        if (n > 1 || (n == 1 && c >= 0x20 && c != 0x7f)) {
            out.append(text, i, n);
            i += n;
            continue;
        }
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else { // another control character, or a byte that is no UTF-8 character
            // High half first: byte 0x1b becomes \x1b.
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
        ++i;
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

int Finish_Output(const Command* cmd, int status, const char* who) {
    if (Out().Flush()) return status;
    const std::string why = std::strerror(Out().Error());
    if (cmd)
        Error_Line(*cmd, "cannot write the output: " + why);
    else
        Err() << who << ": cannot write the output: " << why << "\n";
    if (!cmd) return kExitFailed;
    // A command that had already failed keeps its own status if its outputFailed is the general
    // kExitFailed: kExitUsage stays kExitUsage, while kExitOk becomes kExitFailed.
    return status != kExitOk && cmd->outputFailed == kExitFailed ? status : cmd->outputFailed;
}

int Usage_Error(const Command& cmd, const std::string& problem) {
    Error_Line(cmd, problem);
    Err() << cmd.usage;
    return kExitUsage;
}

} // namespace cf::cli
