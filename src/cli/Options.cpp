// The one reader of the commands' arguments, and the one place a command is started from.

#include "cli/Options.h"

#include "cli/Command.h"

#include <iostream>

namespace cf::cli {

const std::string* Args::Value(std::string_view name) const {
    const std::string* last = nullptr;
    for (const auto& [n, v] : options)
        if (n == name) last = &v;
    return last;
}

std::string Read_Args(std::span<const Option> table, const std::vector<std::string>& given,
                      Args& out) {
    out = Args{};
    out.given = given;
    bool optionsEnded = false;
    for (size_t i = 0; i < given.size(); ++i) {
        const std::string& a = given[i];
        if (optionsEnded || a.size() < 2 || a[0] != '-') {
            out.operands.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        const Option* opt = nullptr;
        for (const Option& o : table)
            if (a == o.name) opt = &o;
        if (!opt) return "unknown option '" + a + "'";
        std::string value;
        if (opt->value) {
            if (i + 1 >= given.size()) return a + " needs " + opt->value;
            value = given[++i];
        }
        if (opt->once && out.Value(a)) return a + " given twice";
        out.options.emplace_back(a, std::move(value));
    }
    return {};
}

bool Asks_For_Help(const std::vector<std::string>& given) {
    for (const std::string& a : given) {
        if (a == "--") return false;
        if (a == "--help" || a == "-h") return true;
    }
    return false;
}

int Run_Command(const Command& cmd, const std::vector<std::string>& given) {
    if (Asks_For_Help(given)) {
        std::cout << cmd.usage;
        return kExitOk;
    }
    Args args;
    if (std::string problem = Read_Args(cmd.options, given, args); !problem.empty())
        return Usage_Error(cmd, problem);
    return cmd.run(args);
}

} // namespace cf::cli
