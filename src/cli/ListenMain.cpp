// cf40718-listen: the listen command of cf40718, as a program of its own (see ListenCommand.cpp).

#include "cli/Command.h"

#include <iostream>
#include <string>
#include <vector>

namespace cf::cli {
extern const Command kListenCommand; // ListenCommand.cpp
}

int main(int argc, char** argv) {
    using namespace cf::cli;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            std::cout << kListenCommand.usage;
            return kExitOk;
        }
    return kListenCommand.run(args);
}
