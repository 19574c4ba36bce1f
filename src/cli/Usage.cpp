// The lines every command writes on standard error, shared by cf40718 and cf40718-listen.

#include "cli/Command.h"

#include <iostream>

namespace cf::cli {

void Error_Line(const Command& cmd, const std::string& line) {
    std::cerr << "cf40718 " << cmd.name << ": " << line << "\n";
}

int Fail(const Command& cmd, const std::string& line) {
    Error_Line(cmd, line);
    return kExitFailed;
}

int Usage_Error(const Command& cmd, const std::string& problem) {
    Error_Line(cmd, problem);
    std::cerr << cmd.usage;
    return kExitUsage;
}

} // namespace cf::cli
