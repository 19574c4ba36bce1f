// Device images from a full 250-row configuration: the build in memory, and the whole
// `cf40718 build-images`, `cf40718 check`, `cf40718 diff` and `cf40718 restore` processes against
// a floor.
//
// The floor is floor_write, a small C program built with the benchmarks: it writes bytes of the
// two images' sizes into DIR/bin the way a plain atomic writer writes a file (temporary file,
// flush to disk, rename), without reading or building anything. The targets, measured side by
// side in this one run (the writing commands in turns with the floor, run by run): build-images on
// a table changed since the last build (a new pair and its record written) at most 2.0 times the
// floor; build-images on an unchanged table at most 1.3 times check of the same folder; restore and
// diff at most 1.5 times the floor. Each write path's flushes to disk (files and folders) are
// counted once, outside the timing, by running the process with flush_count loaded, and shown
// beside the floor's.

#include "core/image/Images.h"
#include "BenchProcess.h"
#include "core/image/Bank2Image.h"
#include "core/image/BankImage.h"
#include "core/image/ConfigFiles.h"
#include "core/fs/AtomicFile.h"
#include "core/workspace/ParGenFile.h"
#include "core/workspace/RCobDefFile.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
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

// The flushes to disk of one run of a program: files and folders, through flush_count.
bool Count_Flushes(const std::vector<std::string>& args, long& files, long& folders,
                   long& commits) {
    const std::string out = g_scratch + "/flushes";
    ::setenv("LD_PRELOAD", CF_FLUSH_COUNT_LIB, 1);
    ::setenv("CF_FLUSH_COUNT_OUT", out.c_str(), 1);
    const bool ok = Run_Process(args);
    ::unsetenv("LD_PRELOAD");
    ::unsetenv("CF_FLUSH_COUNT_OUT");
    FILE* f = std::fopen(out.c_str(), "r");
    if (!f) return false;
    const bool read = std::fscanf(f, "%ld %ld %ld", &files, &folders, &commits) == 3;
    std::fclose(f);
    return ok && read;
}

void Set_Flush_Counters(benchmark::State& state, const std::vector<std::string>& args) {
    long files = 0, folders = 0, commits = 0;
    if (!Count_Flushes(args, files, folders, commits)) return;
    state.counters["flushes_files"] = static_cast<double>(files);
    state.counters["flushes_folders"] = static_cast<double>(folders);
    state.counters["flushes_commits"] = static_cast<double>(commits);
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
    bench::Run_In_Turns(state, args, Floor_Args(), flip, "cf40718 build-images failed");
    flip();
    Set_Flush_Counters(state, args);
    // The configuration as the other benchmarks expect it: table A, its pair in bin.
    a = false;
    flip();
    Run_Process(args);
}
BENCHMARK(BM_Process_BuildImages_Changed)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Apply(Medians);

void BM_Process_BuildImages(benchmark::State& state) {
    const std::vector<std::string> args = {CF_BIN_DIR "/cf40718", "build-images", g_dir};
    for (auto _ : state)
        if (!Run_Process(args)) state.SkipWithError("cf40718 build-images failed");
    Set_Flush_Counters(state, args);
}
BENCHMARK(BM_Process_BuildImages)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(Medians);

void BM_Process_CFloor(benchmark::State& state) {
    const std::vector<std::string> args = Floor_Args();
    for (auto _ : state)
        if (!Run_Process(args)) state.SkipWithError("floor_write failed");
    Set_Flush_Counters(state, args);
}
BENCHMARK(BM_Process_CFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(Medians);

// The checks of both editors over the same folder: what build-images on an unchanged table
// is held to. The table's windows pass the device's 2000 bytes at row 192, so check stops there
// with exit status 1 after loading both files: a little less work than a passing check.
void BM_Process_Check(benchmark::State& state) {
    const std::vector<std::string> args = {CF_BIN_DIR "/cf40718", "check", g_dir};
    for (auto _ : state)
        if (!Run_Process(args, true)) state.SkipWithError("cf40718 check did not run");
}
BENCHMARK(BM_Process_Check)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(Medians);

// The configuration built in memory against the bin folder: both sides decoded and compared.
void BM_Process_Diff(benchmark::State& state) {
    const std::vector<std::string> args = {CF_BIN_DIR "/cf40718", "diff", g_dir, g_dir + "/bin"};
    bench::Run_In_Turns(
        state, args, Floor_Args(), [] { return true; }, "cf40718 diff failed");
}
BENCHMARK(BM_Process_Diff)->Unit(benchmark::kMillisecond)->UseManualTime()->Apply(Medians);

// The pair of bin decoded, given back, built again in memory, and the two files written.
void BM_Process_Restore(benchmark::State& state) {
    const std::string into = g_scratch + "/restored";
    const std::vector<std::string> args = {CF_BIN_DIR "/cf40718", "restore", g_dir + "/bin",
                                           "--into", into};
    // The folder of the run before goes, and its removal is written out untimed: each flush
    // timed writes only what its own run wrote.
    auto clear = [&] {
        std::error_code ec;
        std::filesystem::remove_all(into, ec);
        const int fd = ::open(g_scratch.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool synced = fd >= 0 && ::syncfs(fd) == 0;
        if (fd >= 0) ::close(fd);
        return !ec && synced;
    };
    bench::Run_In_Turns(state, args, Floor_Args(), clear, "cf40718 restore failed");
    clear();
    Set_Flush_Counters(state, args);
    clear();
}
BENCHMARK(BM_Process_Restore)->Unit(benchmark::kMillisecond)->UseManualTime()->Apply(Medians);

// The start of cf40718 alone.
void BM_Process_StartCf40718(benchmark::State& state) {
    const std::vector<std::string> args = {CF_BIN_DIR "/cf40718", "--help"};
    for (auto _ : state)
        Run_Process(args);
}
BENCHMARK(BM_Process_StartCf40718)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(Medians);

// Keeps each benchmark's time per iteration, for the ratio at the end.
class Collecting : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;
    std::map<std::string, double> floorMs; // the floor run in turns with it, where there is one
    std::set<std::string> medians;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median counts, otherwise the one run.
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            const std::string& name = r.run_name.function_name;
            if (!median && (r.run_type != Run::RT_Iteration || medians.count(name))) continue;
            if (median) medians.insert(name);
            ms[name] =
                r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e3;
            if (auto f = r.counters.find("floor_ms"); f != r.counters.end())
                floorMs[name] = f->second.value;
        }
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

    // figure, floor, target, label
    const std::tuple<const char*, const char*, double, const char*> targets[] = {
        {"BM_Process_BuildImages_Changed", "BM_Process_CFloor", 2.0,
         "build-images, changed table, pair and record written"},
        {"BM_Process_BuildImages", "BM_Process_Check", 1.3, "build-images, unchanged table"},
        {"BM_Process_Diff", "BM_Process_CFloor", 1.5, "diff"},
        {"BM_Process_Restore", "BM_Process_CFloor", 1.5, "restore"}};
    for (const auto& [bm, base, target, name] : targets) {
        auto it = reporter.ms.find(bm);
        if (it == reporter.ms.end()) continue;
        // The floor run in turns with the figure where it was, else the floor's own benchmark.
        const auto turns = reporter.floorMs.find(bm);
        const auto alone = reporter.ms.find(base);
        const bool inTurns = turns != reporter.floorMs.end();
        if (!inTurns && alone == reporter.ms.end()) continue;
        const double floor = inTurns ? turns->second : alone->second;
        if (floor <= 0) continue;
        const double ratio = it->second / floor;
        std::printf("cf40718 %s, 250 rows: %.3f ms; %s%s: %.3f ms; ratio %.2f (target <= %.1f): "
                    "%s\n",
                    name, it->second, base + 11, inTurns ? " run in turns" : "", floor, ratio,
                    target, ratio <= target ? "met" : "NOT met");
    }
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
    std::filesystem::remove_all(g_scratch, ec);
    return 0;
}
