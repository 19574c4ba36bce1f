#pragma once
// cf40718 check DIR --log LOG [--format text|json] [--fix]: the receive table audited against a
// bus log, and the moved rows mended.

#include "cli/Options.h"

namespace cf::cli {

struct Command;

inline constexpr Option kCheckOptions[] = {
    File_Option("--log", "a bus log file", true),
    Word_Option("--format", "text or json"),
    Flag("--fix"),
};

// The audit of the configuration folder `dir` against the log of --log.
int Run_Check_Log(const Command& cmd, const std::string& dir, const Args& args);

} // namespace cf::cli
