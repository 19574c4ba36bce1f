/*
 * Cuts a parameter string into arguments in one pass: inQuotes decides whether a blank separates,
 * inArgument whether there is an argument to store, even an empty one.
 */
#include "core/update/Arguments.h"

namespace cf {

std::vector<std::string> Split_Arguments(std::string_view parameters) {
    std::vector<std::string> args;
    std::string current;
    bool inArgument = false; // a character (a quote included) has started an argument
    bool inQuotes = false;
    for (char c : parameters) {
        if (c == '"') {
            inQuotes = !inQuotes;
            inArgument = true;
        } else if ((c == ' ' || c == '\t') && !inQuotes) {
            if (inArgument) args.push_back(std::move(current));
            // The move leaves current with unspecified content, so it is emptied before reuse.
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument) args.push_back(std::move(current));
    return args;
}

} // namespace cf
