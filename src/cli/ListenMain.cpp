// cf40718-listen: the listen command of cf40718, as a program of its own (see ListenCommand.cpp).

#include "cli/Command.h"

#include <string>
#include <vector>

namespace cf::cli {
extern const Command kListenCommand; // ListenCommand.cpp
}

int main(int argc, char** argv) {
    using namespace cf::cli;
    return Run_Command(kListenCommand, std::vector<std::string>(argv + 1, argv + argc));
}
