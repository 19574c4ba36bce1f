#pragma once
// The command line of every cf40718 command, read in one place. Each command declares the
// options it takes in a table; the reader splits its arguments into options and operands the
// same way for all of them.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cf::cli {

// One option of a command.
struct Option {
    const char* name;  // "--into"
    const char* value; // what follows it, for the error when it is missing: "a folder" gives
                       // "--into needs a folder"; nullptr for an option that takes no value
    bool once = false; // refused when given twice; otherwise the last one given counts
};

// A command line read by a command's table.
struct Args {
    std::vector<std::string> operands;                        // in the order given
    std::vector<std::pair<std::string, std::string>> options; // name and value, in order given
    std::vector<std::string> given; // every argument after the command name, as given

    // The value of the last `name` given, or nullptr when it was not given.
    const std::string* Value(std::string_view name) const;
};

// Reads `given` by `table` into `out`. "--" ends the options: everything after it is an
// operand, also a name that starts with a dash. A lone "-" is an operand (standard input where
// the command reads a file). Anything else that starts with a dash must be in the table.
// Returns the problem to print as a usage error, or an empty string.
std::string Read_Args(std::span<const Option> table, const std::vector<std::string>& given,
                      Args& out);

// True when "--help" or "-h" stands before any "--": the command prints its help and nothing
// else, whatever else is given.
bool Asks_For_Help(const std::vector<std::string>& given);

} // namespace cf::cli
