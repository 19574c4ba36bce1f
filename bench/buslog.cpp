// Reading a bus log: a boat's traffic as candump -l writes it, 10 thousand, 100 thousand and
// 1 million frames. Targets: a million frames in under a second, and memory that does not grow
// with the file (each read runs in a fresh child process, which reports how far its peak
// resident memory rose above where it started). And the whole `cf40718 learn` of the million
// frames against its floor, floor_read: a small C program that reads the same file in large
// blocks, splits the lines, parses identifier and data and counts the frames of each identifier
// (target: at most 2 times as long).

#include "BenchProcess.h"
#include "core/buslog/BusLogLearner.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Heading 10/s, position 5/s, wind 2/s, GNSS position data (fast packet, 7 frames) 1/s and an
// engine's rapid update 10/s: 36 frames a second.
std::string Write_Log(long frames) {
    static std::map<long, std::string> made;
    if (auto it = made.find(frames); it != made.end()) return it->second;
    static const std::string dir = [] {
        std::string t = (std::filesystem::temp_directory_path() / "cfbuslogXXXXXX").string();
        if (!::mkdtemp(t.data())) std::abort();
        std::atexit([] { std::filesystem::remove_all(dir); });
        return t;
    }();
    const std::string path = dir + "/" + std::to_string(frames) + ".log";
    std::FILE* f = std::fopen(path.c_str(), "w");
    long n = 0;
    auto line = [&](long us, unsigned id, const char* data) {
        if (n++ < frames)
            std::fprintf(f, "(%ld.%06ld) can0 %08X#%s\n", 1765700000 + us / 1000000, us % 1000000,
                         id, data);
    };
    char fp[32];
    for (long tick = 0; n < frames; ++tick) {
        const long us = tick * 100000;
        line(us + 1000, 0x09F11205, "001027FF7FFF7FFD");
        line(us + 1500, 0x09F2000C, "00E02E10FFFF7F00");
        if (tick % 2 == 0) line(us + 2000, 0x09F80103, "1032541A90785604");
        if (tick % 5 == 0) line(us + 3000, 0x09FD020A, "002C011027FAFFFF");
        if (tick % 10 == 0) {
            const int seq = static_cast<int>(tick / 10 % 8) << 5;
            for (int k = 0; k < 7; ++k) {
                std::snprintf(fp, sizeof fp, "%02X%s", seq | k,
                              k == 0 ? "2F0001020304" : "05060708090A0B");
                line(us + 4000 + k * 500, 0x0DF80503, fp);
            }
        }
    }
    std::fclose(f);
    return made[frames] = path;
}

long Rss_Kib(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string key;
    long v = 0;
    while (in >> key)
        if (key == field && in >> v) return v;
    return 0;
}

// The rise of the peak resident memory while a fresh process reads the log, in MB.
double Read_Growth_MB(const std::string& path) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from here
        const long before = Rss_Kib("VmRSS:");
        cf::BusLogRead r = cf::Read_Bus_Log(path);
        benchmark::DoNotOptimize(r);
        const long grew = Rss_Kib("VmHWM:") - before;
        (void)!::write(fds[1], &grew, sizeof grew);
        ::_exit(0);
    }
    ::close(fds[1]);
    long grew = -1;
    (void)!::read(fds[0], &grew, sizeof grew);
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return grew / 1024.0;
}

void BM_ReadBusLog(benchmark::State& state) {
    const std::string path = Write_Log(state.range(0));
    uint64_t frames = 0;
    for (auto _ : state) {
        cf::BusLogRead r = cf::Read_Bus_Log(path);
        frames = r.summary.frames;
        benchmark::DoNotOptimize(r);
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["frames_per_s"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["growth_MB"] = Read_Growth_MB(path);
}

BENCHMARK(BM_ReadBusLog)->Name("BM_ReadBusLog_10k")->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBusLog)->Name("BM_ReadBusLog_100k")->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBusLog)->Name("BM_ReadBusLog_1M")->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_Process_Learn_1M(benchmark::State& state) {
    const std::vector<std::string> args = {CF_BIN_DIR "/cf40718", "learn", Write_Log(1000000)};
    for (auto _ : state)
        if (!bench::Run_Process(args)) state.SkipWithError("cf40718 learn failed");
}
BENCHMARK(BM_Process_Learn_1M)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_Process_LearnFloor_1M(benchmark::State& state) {
    const std::vector<std::string> args = {CF_FLOOR_READ_PROGRAM, Write_Log(1000000)};
    for (auto _ : state)
        if (!bench::Run_Process(args)) state.SkipWithError("floor_read failed");
}
BENCHMARK(BM_Process_LearnFloor_1M)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
int main(int argc, char** argv) {
    std::vector<char*> args = bench::Interleaved_Args(argc, argv);
    int count = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
