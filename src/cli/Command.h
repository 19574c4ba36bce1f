#pragma once
// The commands of cf40718. Each command lives in its own file and is listed in main.cpp.

#include "cli/Options.h"

#include <span>
#include <string>
#include <vector>

namespace cf::cli {

// Exit statuses shared by every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

struct Command {
    const char* name;
    const char* summary;             // one line for the command list
    const char* usage;               // the full help text of "cf40718 COMMAND --help"
    std::span<const Option> options; // the options it takes; none when empty
    int (*run)(const Args& args);    // the arguments after the command name, read by `options`
};

// Starts `cmd` with the arguments after its name: its help when asked for, a usage error when
// they do not fit its options, else its run.
int Run_Command(const Command& cmd, const std::vector<std::string>& given);

// `text` with its control characters written as \n, \r, \t or \xHH, so that a name holding
// them shows as what it is and never starts a line of its own.
std::string Escape_Controls(const std::string& text);

// Every line a command writes on standard error starts with "cf40718 NAME: ", written here.
// "cf40718 NAME: LINE", for a failure or a warning; control characters are escaped.
void Error_Line(const Command& cmd, const std::string& line);
// Error_Line, and kExitFailed.
int Fail(const Command& cmd, const std::string& line);
// Error_Line with the problem, then the command's usage, and kExitUsage.
int Usage_Error(const Command& cmd, const std::string& problem);

} // namespace cf::cli
