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
    // The exit status when standard output cannot be written (a full disk, a closed pipe),
    // where a command gives kExitFailed another meaning.
    int outputFailed = kExitFailed;
};

// Starts `cmd` with the arguments after its name: its help when asked for, a usage error when
// they do not fit its options, else its run; then Finish_Output.
int Run_Command(const Command& cmd, const std::vector<std::string>& given);

// Flushes standard output. When anything the command printed there was not written, says so
// on standard error ("cf40718 NAME: cannot write the output: No space left on device") and
// gives cmd.outputFailed (or `status`, when that is not 0 and the command defines no status of
// its own for it); otherwise `status`. `who` names the program in the line when there is no
// command (the help and --version of cf40718 itself).
int Finish_Output(const Command* cmd, int status, const char* who = "cf40718");

// `text` with its control characters written as \n, \r, \t or \xHH, and each byte that is no
// UTF-8 character as \xHH, so that a name holding them shows as what it is and never starts a
// line of its own.
std::string Escape_Controls(const std::string& text);

// Every line a command writes on standard error starts with "cf40718 NAME: ", written here.
// "cf40718 NAME: LINE", for a failure or a warning; control characters are escaped.
void Error_Line(const Command& cmd, const std::string& line);
// Error_Line, and kExitFailed.
int Fail(const Command& cmd, const std::string& line);
// Error_Line with the problem, then the command's usage, and kExitUsage.
int Usage_Error(const Command& cmd, const std::string& problem);

} // namespace cf::cli
