#pragma once
// Whole programs timed as a user runs them: started, waited for, their output thrown away.

#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bench {

// Runs a program and waits for it; false unless it exits with status 0 (or, with `anyExit`,
// unless it exits at all).
inline bool Run_Process(const std::vector<std::string>& args, bool anyExit = false) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           (anyExit || WEXITSTATUS(status) == 0);
}

// The command line of a benchmark program of whole processes, with the repetitions of its
// benchmarks run in random order among each other's unless the caller says otherwise: on a
// machine whose disk and processor speed drift, a figure and its floor are then measured over the
// same stretch of time. The strings live as long as the program.
inline std::vector<char*> Interleaved_Args(int argc, char** argv) {
    static char flag[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> out(argv, argv + argc);
    bool chosen = false;
    for (int i = 1; i < argc; ++i)
        chosen =
            chosen || std::string(argv[i]).rfind("--benchmark_enable_random_interleaving", 0) == 0;
    if (!chosen) out.insert(out.begin() + 1, flag);
    out.push_back(nullptr);
    return out;
}

} // namespace bench
