// The usage error every command prints, shared by cf40718 and cf40718-listen.

#include "cli/Command.h"

#include <iostream>

namespace cf::cli {

int Usage_Error(const Command& cmd, const std::string& problem) {
    std::cerr << "cf40718 " << cmd.name << ": " << problem << "\n" << cmd.usage;
    return kExitUsage;
}

} // namespace cf::cli
