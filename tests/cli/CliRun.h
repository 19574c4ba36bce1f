#pragma once
// Runs the cf40718 program of this build as a user runs it, standard output and error caught.

#include "core/workspace/FileIo.h"

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace cf::test {

struct CliRun {
    int status = -1; // exit status; -1 when the program could not run or did not exit
    std::string out, err;
};

// `scratch` is a folder of the test's own where the two outputs are caught.
inline CliRun Run_Cli(std::vector<std::string> args, const std::string& scratch) {
    const std::string outPath = scratch + "/cli-out", errPath = scratch + "/cli-err";
    std::string exe = std::string(CF_BIN_DIR) + "/cf40718";
    args.insert(args.begin(), exe);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    CliRun r;
    int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return r;
    int ws = 0;
    waitpid(pid, &ws, 0);
    r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
    Read_File(outPath, r.out);
    Read_File(errPath, r.err);
    return r;
}

} // namespace cf::test
