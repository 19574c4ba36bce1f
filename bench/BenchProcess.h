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

// Milliseconds of one run of a program, or a negative number when it did not exit with status 0.
inline double Timed_Run_Ms(const std::vector<std::string>& args) {
    const auto start = std::chrono::steady_clock::now();
    const bool ok = Run_Process(args);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return ok ? took.count() : -1;
}

// A program and its floor timed in turns, run by run (the floor first every other time), so that
// on a machine whose disk and processor speed drift the two are measured over the same moments:
// the benchmark's time is the program's (the benchmark uses manual time), and the counter
// "floor_ms" the floor's over the same iterations. `before` prepares each run of the program,
// untimed.
template <typename Before>
void Run_In_Turns(benchmark::State& state, const std::vector<std::string>& args,
                  const std::vector<std::string>& floorArgs, Before before, const char* what) {
    double floorMs = 0;
    bool floorFirst = true;
    for (auto _ : state) {
        double floor = floorFirst ? Timed_Run_Ms(floorArgs) : 0;
        if (!before()) {
            state.SkipWithError("cannot prepare the run");
            break;
        }
        const double ms = Timed_Run_Ms(args);
        if (!floorFirst) floor = Timed_Run_Ms(floorArgs);
        if (ms < 0 || floor < 0) {
            state.SkipWithError(ms < 0 ? what : "the floor program failed");
            break;
        }
        state.SetIterationTime(ms / 1e3);
        floorMs += floor;
        floorFirst = !floorFirst;
    }
    state.counters["floor_ms"] = benchmark::Counter(floorMs, benchmark::Counter::kAvgIterations);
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
