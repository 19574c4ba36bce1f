#pragma once
// Runs the cf40718 program of this build as a user runs it, standard output and error caught.

#include "core/fs/FileReader.h"

#include <csignal>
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

// Where a run starts, when not where the test runs.
struct CliPlace {
    std::string cwd;     // its working folder; the test's when empty
    std::string input;   // the file on its standard input; the test's standard input when empty
    std::string program; // the program to run; cf40718 of this build when empty
    std::string output;  // the file its standard output goes to, when not the caught one
    int outputFd = -1;   // or the descriptor it goes to (a pipe's end)
};

// A run started and not yet waited for.
struct CliStarted {
    pid_t pid = -1;       // -1 when it could not be started
    std::string out, err; // the files its standard output and error go to
};

// Starts cf40718 with `args` without waiting; its outputs go to `outputs`.out and `outputs`.err.
// SIGINT and SIGTERM are at their default actions, as in a shell.
inline CliStarted Start_Cli(std::vector<std::string> args, const std::string& outputs,
                            const CliPlace& place = {}) {
    CliStarted s;
    s.out = outputs + ".out";
    s.err = outputs + ".err";
    args.insert(args.begin(),
                place.program.empty() ? std::string(CF_BIN_DIR) + "/cf40718" : place.program);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (place.outputFd >= 0)
        posix_spawn_file_actions_adddup2(&fa, place.outputFd, 1);
    else
        posix_spawn_file_actions_addopen(
            &fa, 1, place.output.empty() ? s.out.c_str() : place.output.c_str(),
            O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&fa, 2, s.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!place.input.empty())
        posix_spawn_file_actions_addopen(&fa, 0, place.input.c_str(), O_RDONLY, 0);
    if (!place.cwd.empty()) posix_spawn_file_actions_addchdir_np(&fa, place.cwd.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t def;
    sigemptyset(&def);
    sigaddset(&def, SIGINT);
    sigaddset(&def, SIGTERM);
    posix_spawnattr_setsigdefault(&attr, &def);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    if (posix_spawn(&s.pid, argv[0], &fa, &attr, argv.data(), environ) != 0) s.pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    return s;
}

// Waits for a started run: its exit status, -1 when a signal ended it, -2 when there is no run
// to wait for. With `r`, the status and both outputs go there too.
inline int Wait_Cli(const CliStarted& s, CliRun* r = nullptr) {
    int ws = 0;
    if (s.pid <= 0 || ::waitpid(s.pid, &ws, 0) != s.pid) return -2;
    const int status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
    if (r) {
        r->status = status;
        Read_File(s.out, r->out);
        Read_File(s.err, r->err);
    }
    return status;
}

// Runs cf40718 to its end. `scratch` is a folder of the test's own where the two outputs are
// caught.
inline CliRun Run_Cli(std::vector<std::string> args, const std::string& scratch,
                      const CliPlace& place = {}) {
    CliRun r;
    Wait_Cli(Start_Cli(std::move(args), scratch + "/cli", place), &r);
    return r;
}

} // namespace cf::test
