#pragma once
// Starting cf40718-listen, the program beside cf40718 that holds the Qt libraries of the live
// sources, for the commands that listen.

#include <string>
#include <vector>

namespace cf::cli {

struct Command;

// Replaces this process with cf40718-listen and `args`; returns only when it cannot be started,
// with the failure said as `cmd`.
int Exec_Listen_Program(const Command& cmd, const std::vector<std::string>& args);

} // namespace cf::cli
