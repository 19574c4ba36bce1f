// The PGN catalog on every keystroke and every edit: the completer's search, a lookup, and the
// warnings over a full table. Target: each well under 1 ms, so typing never waits on them.

#include "core/catalog/ConfigWarnings.h"
#include "core/catalog/PgnCatalog.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

void BM_SearchByName(benchmark::State& state) {
    const char* queries[] = {"w", "wi", "win", "wind", "wind d"};
    for (auto _ : state)
        for (const char* q : queries)
            benchmark::DoNotOptimize(cf::Search_Pgns(q, 60));
}
BENCHMARK(BM_SearchByName)->Unit(benchmark::kMicrosecond);

void BM_SearchByNumber(benchmark::State& state) {
    const char* queries[] = {"1", "12", "129", "1290", "0x1F8", "0x1F805"};
    for (auto _ : state)
        for (const char* q : queries)
            benchmark::DoNotOptimize(cf::Search_Pgns(q, 60));
}
BENCHMARK(BM_SearchByNumber)->Unit(benchmark::kMicrosecond);

void BM_FindPgn(benchmark::State& state) {
    uint32_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cf::Find_Pgn(126000 + n % 5000));
        ++n;
    }
}
BENCHMARK(BM_FindPgn);

// 250 rows of known PGNs with framing to judge, duplicates and windows: every rule runs.
void BM_WarningsFullTable(benchmark::State& state) {
    const char* pgns[] = {"129029", "130306", "126996", "65240", "59904", "129025"};
    std::vector<cf::ReceiveEntry> rows;
    for (int i = 0; i < 250; ++i) {
        cf::ReceiveEntry e;
        e.PGN = pgns[i % 6];
        e.ID_DEV = std::to_string(i % 40);
        e.MultiFrame = "N";
        e.FastPacket = i % 3 ? "Y" : "N";
        e.StartByte = "1";
        e.NByte = std::to_string(8 + i % 50);
        rows.push_back(e);
    }
    size_t count = 0;
    for (auto _ : state) {
        auto w = cf::Receive_Warnings(rows);
        count = w.size();
        benchmark::DoNotOptimize(w);
    }
    state.counters["warnings"] = static_cast<double>(count);
}
BENCHMARK(BM_WarningsFullTable)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
