#pragma once
// The commands of cf40718. Each command lives in its own file and is listed in main.cpp.

#include <string>
#include <vector>

namespace cf::cli {

// Exit statuses shared by every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

struct Command {
    const char* name;
    const char* summary; // one line for the command list
    const char* usage;   // the full help text of "cf40718 COMMAND --help"
    int (*run)(const std::vector<std::string>& args); // args after the command name
};

// Prints "usage: ..." of the command on standard error and returns kExitUsage.
int Usage_Error(const Command& cmd, const std::string& problem);

} // namespace cf::cli
