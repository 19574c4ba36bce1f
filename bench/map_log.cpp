// cf40718 map --log on a hostile log: every line a frame of another PGN and source (a million
// and five million lines, identifiers spread over all 2^25 PGN and source pairs), against a table
// of 11 rows. The store of last payloads keeps only the table's pairs, so the peak resident memory
// of the process (counter peak_MB) stays the same whatever the log holds, and the time per line
// (ns_per_line) stays the same from one million to five million lines.

#include "BenchProcess.h"
#include "core/workspace/RCobDefFile.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string& Bench_Dir() {
    static const std::string dir = [] {
        std::string t = (std::filesystem::temp_directory_path() / "cfmaplogXXXXXX").string();
        if (!::mkdtemp(t.data())) std::abort();
        std::atexit([] { std::filesystem::remove_all(dir); });
        return t;
    }();
    return dir;
}

// A configuration of 11 single-frame rows, PGNs 127245 .. 127255 from source 1.
std::string Config() {
    static const std::string conf = [] {
        const std::string c = Bench_Dir() + "/conf";
        std::filesystem::create_directories(c);
        std::vector<cf::ReceiveEntry> rows;
        for (int i = 0; i < 11; ++i) {
            cf::ReceiveEntry e;
            e.PGN = std::to_string(127245 + i);
            e.ID_DEV = "1";
            e.MultiFrame = e.FastPacket = e.Delete = e.OnRequest = "N";
            e.OnReq_Time = "1000";
            rows.push_back(e);
        }
        if (cf::Write_RCobDef(rows, c + "/RCobDef.xml")) std::abort();
        return c;
    }();
    return conf;
}

// `lines` frames, each of another identifier (PGN and source spread over all 2^25).
std::string Write_Log(long lines) {
    static std::map<long, std::string> made;
    if (auto it = made.find(lines); it != made.end()) return it->second;
    const std::string path = Bench_Dir() + "/" + std::to_string(lines) + ".log";
    std::FILE* f = std::fopen(path.c_str(), "w");
    for (long i = 0; i < lines; ++i) {
        const unsigned id = 0x18000000u | static_cast<unsigned>(i * 2654435761u % 0x1FFFFFF);
        std::fprintf(f, "(%ld.%06ld) can0 %08X#0102030405060708\n", 1765700000 + i / 1000,
                     i % 1000 * 1000, id);
    }
    std::fclose(f);
    return made[lines] = path;
}

void BM_Process_MapLog(benchmark::State& state) {
    const long lines = state.range(0);
    const std::string log = Write_Log(lines), conf = Config();
    const std::string bin = CF_BIN_DIR "/cf40718";
    long peakKib = 0;
    for (auto _ : state) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::FILE* null = std::freopen("/dev/null", "w", stdout);
            (void)null;
            ::execl(bin.c_str(), bin.c_str(), "map", conf.c_str(), "--log", log.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        rusage use{};
        if (::wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError("cf40718 map failed");
            break;
        }
        peakKib = std::max(peakKib, use.ru_maxrss);
    }
    state.counters["peak_MB"] = peakKib / 1024.0;
    state.counters["ns_per_line"] = benchmark::Counter(
        static_cast<double>(lines) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_Process_MapLog)
    ->Name("BM_Process_MapLog_1M")
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_Process_MapLog)
    ->Name("BM_Process_MapLog_5M")
    ->Arg(5000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
