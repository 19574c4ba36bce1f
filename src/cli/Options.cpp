// The one reader of the commands' arguments, and the one place a command is started from.

#include "cli/Options.h"

#include "cli/Command.h"
#include "cli/Print.h"

#include <charconv>

namespace cf::cli {

namespace {

// What an option's value is, for "NAME needs WHAT".
std::string Value_Text(const Option& o) {
    // A Number has a null value text, from which no std::string may be made, so its range is said
    // instead: with 0 and 1, "a whole number from 0 to 1".
    if (o.takes == OptionValue::Number)
        return "a whole number from " + std::to_string(o.min) + " to " + std::to_string(o.max);
    return o.value;
}

// The whole number `text` holds, when it is one within the option's range.
std::optional<int> Number_In_Range(const Option& o, const std::string& text) {
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars stops at the first character that does not fit, so the end is compared to refuse
    // "12x". It reports an overflow through ec, and takes neither a leading blank nor a plus sign.
    if (ec != std::errc() || end != text.data() + text.size() || n < o.min || n > o.max)
        return std::nullopt;
    return n;
}

// Names must match exactly, so "--log=FILE" is not found as "--log". Gives nullptr for an unknown
// name.
const Option* Find_Option(std::span<const Option> table, std::string_view name) {
    const Option* found = nullptr;
    for (const Option& o : table)
        if (name == o.name) found = &o;
    return found;
}

} // namespace

// The pointer leads into options and holds only as long as that vector is unchanged.
const std::string* Args::Value(std::string_view name) const {
    const std::string* last = nullptr;
    for (const auto& [n, v] : options)
        if (n == name) last = &v;
    return last;
}

int Args::Number(std::string_view name, int otherwise) const {
    const std::string* v = Value(name);
    if (!v) return otherwise;
    int n = otherwise;
    // The result needs no check, since Read_Args has refused values that are not numbers in range.
    std::from_chars(v->data(), v->data() + v->size(), n);
    return n;
}

std::string Read_Args(std::span<const Option> table, const std::vector<std::string>& given,
                      Args& out) {
    out = Args{};
    out.given = given;
    bool optionsEnded = false;
    for (size_t i = 0; i < given.size(); ++i) {
        const std::string& a = given[i];
        // The size is tested before a[0], which makes an empty argument an operand too.
        if (optionsEnded || a.size() < 2 || a[0] != '-') {
            out.operands.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        const Option* opt = Find_Option(table, a);
        if (!opt) return "unknown option '" + a + "'";
        std::string value;
        if (opt->takes != OptionValue::None) {
            if (i + 1 >= given.size()) return a + " needs " + Value_Text(*opt);
            // The next argument is taken whatever it looks like: in "--log --at", "--at" is the
            // log's name.
            value = given[++i];
        }
        // Must come before the option is stored, or it would find itself.
        if (opt->once && out.Value(a)) return a + " given twice";
        out.options.emplace_back(a, std::move(value));
    }
    // The numbers once the line is read whole: an unknown option or a missing value anywhere is
    // said first.
    for (const auto& [name, value] : out.options)
        if (const Option* opt = Find_Option(table, name);
            opt->takes == OptionValue::Number && !Number_In_Range(*opt, value))
            return name + " needs " + Value_Text(*opt);
    return {};
}

// Works on the raw arguments without the table, so a "--help" standing where an option's value
// belongs also counts.
bool Asks_For_Help(const std::vector<std::string>& given) {
    for (const std::string& a : given) {
        if (a == "--") return false;
        if (a == "--help" || a == "-h") return true;
    }
    return false;
}

// Help is answered before Read_Args runs, so a faulty command line cannot hide it. The command's
// own status passes through Finish_Output, so that output is finished before the program ends.
int Run_Command(const Command& cmd, const std::vector<std::string>& given) {
    if (Asks_For_Help(given)) {
        Out() << cmd.usage;
        return Finish_Output(&cmd, kExitOk);
    }
    Args args;
    if (std::string problem = Read_Args(cmd.options, given, args); !problem.empty())
        return Usage_Error(cmd, problem);
    return Finish_Output(&cmd, cmd.run(args));
}

} // namespace cf::cli
