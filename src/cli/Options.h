#pragma once
// The command line of every cf40718 command, read in one place. Each command declares the
// options it takes in a table, with what each one's value is; the reader splits its arguments
// into options and operands, and checks the values, the same way for all of them.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cf::cli {

// What follows an option.
enum class OptionValue {
    None,   // nothing: the option is a switch
    Folder, // a folder's path (or a configuration's name, where the command looks it up)
    File,   // a file's path; "-" where the command reads standard input
    Number, // a whole number within the option's range
    Word,   // one of the words the command knows; the command tells them apart
};

// One option of a command. Made by Flag, Folder_Option, File_Option, Number_Option or
// Word_Option below.
struct Option {
    const char* name;                      // "--into"
    OptionValue takes = OptionValue::None; // what follows it
    const char* value = nullptr;           // what follows it, in the errors: "a folder" gives
                                           // "--into needs a folder"; nullptr for a Number,
                                           // whose range is said instead
    bool once = false;                     // refused when given twice; else the last counts
    int min = 0, max = 0;                  // the range of a Number
};

// A switch: "--all".
constexpr Option Flag(const char* name) {
    return {name, OptionValue::None, nullptr, false, 0, 0};
}
// An option followed by a folder: "--into DIR".
constexpr Option Folder_Option(const char* name, bool once = false) {
    return {name, OptionValue::Folder, "a folder", once, 0, 0};
}
// An option followed by a file; `what` names it in the errors: "a bus log file".
constexpr Option File_Option(const char* name, const char* what, bool once = false) {
    return {name, OptionValue::File, what, once, 0, 0};
}
// An option followed by a whole number from `min` to `max`: "--seconds N".
constexpr Option Number_Option(const char* name, int min, int max) {
    return {name, OptionValue::Number, nullptr, false, min, max};
}
// An option followed by a word the command checks; `what` names the words in the errors.
constexpr Option Word_Option(const char* name, const char* what, bool once = false) {
    return {name, OptionValue::Word, what, once, 0, 0};
}

// A command line read by a command's table.
struct Args {
    std::vector<std::string> operands;                        // in the order given
    std::vector<std::pair<std::string, std::string>> options; // name and value, in order given
    std::vector<std::string> given; // every argument after the command name, as given

    // The value of the last `name` given, or nullptr when it was not given.
    const std::string* Value(std::string_view name) const;
    // The number of the last `name` given (a Number option, checked by Read_Args), or
    // `otherwise` when it was not given.
    int Number(std::string_view name, int otherwise) const;
};

// Reads `given` by `table` into `out`. "--" ends the options: everything after it is an
// operand, also a name that starts with a dash. A lone "-" is an operand (standard input where
// the command reads a file). Anything else that starts with a dash must be in the table.
// Once the whole line is read, every number given is checked against its option's range.
// Returns the problem to print as a usage error, or an empty string.
std::string Read_Args(std::span<const Option> table, const std::vector<std::string>& given,
                      Args& out);

// True when "--help" or "-h" stands before any "--": the command prints its help and nothing
// else, whatever else is given.
bool Asks_For_Help(const std::vector<std::string>& given);

} // namespace cf::cli
