// Device images from a full 250-row configuration: the build in memory, and the whole
// `cf40718 build-images`, `cf40718 check`, `cf40718 diff` and `cf40718 restore` processes, as
// plain figures. These commands take a few milliseconds, which nobody waiting for a device update
// can feel; they have no targets. For scale the run also times floor_write, a small C program
// built with the benchmarks that writes bytes of the two images' sizes into DIR/bin the way a
// plain atomic writer writes a file (temporary file, flush to disk, rename), without reading or
// building anything.

#include "core/image/Images.h"
#include "BenchProcess.h"
#include "core/fs/AtomicFile.h"
#include "core/image/Bank2Image.h"
#include "core/image/BankImage.h"
#include "core/image/ConfigFiles.h"
#include "core/workspace/ParGenFile.h"
#include "core/workspace/RCobDefFile.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace {

std::string g_dir;              // the 250-row configuration folder
std::string g_scratch;          // where restore writes
std::string g_tableA, g_tableB; // two 250-row tables that differ in one row

std::vector<cf::ReceiveEntry> Rows250() {
    std::vector<cf::ReceiveEntry> rows;
    for (int i = 0; i < 250; ++i) {
        bool fast = i % 5 == 0;
        char pgn[16];
        std::snprintf(pgn, sizeof pgn, "0x%05X", 0x1F000 + i);
        rows.push_back({pgn, std::to_string(i % 200), "N", fast ? "Y" : "N", "1", fast ? "20" : "8",
                        i % 7 == 0 ? "Y" : "N", i % 3 == 0 ? "Y" : "N", "1000",
                        "row " + std::to_string(i)});
    }
    return rows;
}

bool Make_Config(const std::string& dir) {
    cf::ParGenSettings s;
    s.Device_Type = 1;
    s.Peer_to_Peer = true;
    s.EN_GAT = true;
    std::filesystem::create_directories(dir + "/bin");
    std::vector<cf::ReceiveEntry> rows = Rows250();
    g_tableA = cf::RCobDef_Bytes(rows);
    rows[17].ID_DEV = "201";
    g_tableB = cf::RCobDef_Bytes(rows);
    return !cf::Write_ParGen(s, dir + "/ParGen.xml") &&
           !cf::Write_File_Atomic(dir + "/RCobDef.xml", g_tableA);
}

using bench::Run_Process;

// ---- in memory ----

void BM_BuildImages_250Rows(benchmark::State& state) {
    for (auto _ : state) {
        cf::image::Images img;
        if (cf::image::Build_Images(g_dir + "/ParGen.xml", g_dir + "/RCobDef.xml", img))
            state.SkipWithError("build failed");
        benchmark::DoNotOptimize(img);
    }
}
BENCHMARK(BM_BuildImages_250Rows)->Unit(benchmark::kMicrosecond);

void BM_EncodeOnly_250Rows(benchmark::State& state) {
    cf::image::ConfigFiles files;
    cf::image::Load_Config_Files(g_dir + "/ParGen.xml", g_dir + "/RCobDef.xml", files);
    cf::image::BankImage bank;
    cf::image::Bank2Image bank2;
    if (cf::image::Build_Bank(files, bank) || cf::image::Build_Bank2(files, bank2))
        state.SkipWithError("build failed");
    for (auto _ : state) {
        std::string a = cf::image::Encode_Bank(bank);
        std::string b = cf::image::Encode_Bank2(bank2);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_EncodeOnly_250Rows)->Unit(benchmark::kMicrosecond);

// ---- whole processes ----

// A process's time moves with the disk and the machine: each is timed in several runs and the
// median counts.
void Medians(benchmark::internal::Benchmark* b) {
    b->Repetitions(9)->ReportAggregatesOnly(true);
}

// Two tables of 250 rows that differ in one row, each build-images finding the other's pair in
// bin: every run writes a new pair and its record, as after every edit.

// The floor of the processes that write: floor_write in its own folder, so that the images of
// the configuration stay as built.
std::vector<std::string> Floor_Args() {
    return {CF_FLOOR_PROGRAM, g_scratch + "/floor"};
}

void BM_Process_BuildImages_Changed(benchmark::State& state) {
    const std::vector<std::string> args = {CF_BIN_DIR "/cf40718", "build-images", g_dir};
    bool a = false;
    auto flip = [&] {
        a = !a;
        return !cf::Write_File_Atomic(g_dir + "/RCobDef.xml", a ? g_tableA : g_tableB);
    };
    for (auto _ : state) {
        state.PauseTiming();
        if (!flip()) state.SkipWithError("cannot write the table");
        state.ResumeTiming();
        if (!Run_Process(args)) state.SkipWithError("cf40718 build-images failed");
    }
    // The configuration as the other benchmarks expect it: table A, its pair in bin.
    a = false;
    flip();
    Run_Process(args);
}
BENCHMARK(BM_Process_BuildImages_Changed)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(Medians);

void BM_Process_BuildImages(benchmark::State& state) {
    const std::vector<std::string> args = {CF_BIN_DIR "/cf40718", "build-images", g_dir};
    for (auto _ : state)
        if (!Run_Process(args)) state.SkipWithError("cf40718 build-images failed");
}
BENCHMARK(BM_Process_BuildImages)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(Medians);

void BM_Process_CFloor(benchmark::State& state) {
    const std::vector<std::string> args = Floor_Args();
    for (auto _ : state)
        if (!Run_Process(args)) state.SkipWithError("floor_write failed");
}
BENCHMARK(BM_Process_CFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(Medians);

// The checks of both editors over the same folder, for comparison with build-images on an
// unchanged table. The table's windows pass the device's 2000 bytes at row 192, so check stops
// there with exit status 1 after loading both files: a little less work than a passing check.
void BM_Process_Check(benchmark::State& state) {
    const std::vector<std::string> args = {CF_BIN_DIR "/cf40718", "check", g_dir};
    for (auto _ : state)
        if (!Run_Process(args, true)) state.SkipWithError("cf40718 check did not run");
}
BENCHMARK(BM_Process_Check)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(Medians);

// The configuration built in memory against the bin folder: both sides decoded and compared.
void BM_Process_Diff(benchmark::State& state) {
    const std::vector<std::string> args = {CF_BIN_DIR "/cf40718", "diff", g_dir, g_dir + "/bin"};
    for (auto _ : state)
        if (!Run_Process(args)) state.SkipWithError("cf40718 diff failed");
}
BENCHMARK(BM_Process_Diff)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(Medians);

// The pair of bin decoded, given back, built again in memory, and the two files written.
void BM_Process_Restore(benchmark::State& state) {
    const std::string into = g_scratch + "/restored";
    const std::vector<std::string> args = {CF_BIN_DIR "/cf40718", "restore", g_dir + "/bin",
                                           "--into", into};
    // The folder of the run before goes, untimed.
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        std::filesystem::remove_all(into, ec);
        state.ResumeTiming();
        if (!Run_Process(args)) state.SkipWithError("cf40718 restore failed");
    }
    std::error_code ec;
    std::filesystem::remove_all(into, ec);
}
BENCHMARK(BM_Process_Restore)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(Medians);

// The start of cf40718 alone.
void BM_Process_StartCf40718(benchmark::State& state) {
    const std::vector<std::string> args = {CF_BIN_DIR "/cf40718", "--help"};
    for (auto _ : state)
        Run_Process(args);
}
BENCHMARK(BM_Process_StartCf40718)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(Medians);

// Keeps each benchmark's median time, for the plain figures at the end.
class Collecting : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Aggregate &&
                r.aggregate_name == "median")
                ms[r.run_name.function_name] =
                    r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e3;
    }
};

} // namespace

int main(int argc, char** argv) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "cf40718-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return 1;
    g_dir = tmpl;
    g_scratch = g_dir + "-scratch";
    std::filesystem::create_directories(g_scratch + "/floor/bin");
    if (!Make_Config(g_dir) || !Run_Process({CF_BIN_DIR "/cf40718", "build-images", g_dir})) {
        std::fprintf(stderr, "cannot write the configuration\n");
        return 1;
    }

    // What the build and the programs before this one left to write goes to disk first, so that
    // each flush timed here writes only what its process wrote.
    ::sync();
    std::vector<char*> args = bench::Interleaved_Args(argc, argv);
    int count = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    Collecting reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const std::pair<const char*, const char*> figures[] = {
        {"BM_Process_BuildImages_Changed", "build-images, changed table, pair and record written"},
        {"BM_Process_BuildImages", "build-images, unchanged table"},
        {"BM_Process_Check", "check"},
        {"BM_Process_Diff", "diff"},
        {"BM_Process_Restore", "restore"},
        {"BM_Process_CFloor", "floor_write (the C pair writer, for scale)"}};
    for (const auto& [bm, name] : figures)
        if (auto it = reporter.ms.find(bm); it != reporter.ms.end())
            std::printf("cf40718 %s, 250 rows: %.3f ms\n", name, it->second);
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
    std::filesystem::remove_all(g_scratch, ec);
    return 0;
}
