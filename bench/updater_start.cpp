// Starting an updater and waiting for it, against the floor of a bare posix_spawn and waitpid of
// the same program: the wait should end when the program does, not at the next poll.
#include "platform/ProcessLauncher.h"

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

const char* kProgram = "/bin/true";

void BM_BareSpawnAndWait(benchmark::State& state) {
    for (auto _ : state) {
        char arg0[] = "true";
        char* argv[] = {arg0, nullptr};
        pid_t pid;
        if (posix_spawn(&pid, kProgram, nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start /bin/true");
            return;
        }
        int status;
        waitpid(pid, &status, 0);
    }
}
BENCHMARK(BM_BareSpawnAndWait)->Unit(benchmark::kMillisecond);

void BM_StartProgram(benchmark::State& state) {
    cf::platform::PosixProcessLauncher launcher;
    for (auto _ : state) {
        auto r =
            launcher.Start_Program(kProgram, "FW FR PW PR \"/a b/sim40718.sim\" \"/c/bin/\"", 0);
        if (r.outcome != cf::platform::LaunchResult::Outcome::Ended) {
            state.SkipWithError(r.reason.c_str());
            return;
        }
        state.counters["polls"] = r.polls;
    }
}
BENCHMARK(BM_StartProgram)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
