// Device images from a full 250-row configuration: the build in memory, and the whole
// `cf40718 build-images` process against a process that only writes the two files.
//
// The comparison process is this program started with --write-only DIR: it writes bytes of the
// two images' sizes into DIR/bin the way build-images does (Write_Images: both files written and
// flushed, then put in place as one pair), without reading or building anything. --noop starts and quits, to
// show that both programs cost the same to start. The target: build-images takes at most 1.5
// times as long as the write-only process.

#include "core/image/Images.h"
#include "core/image/Bank2Image.h"
#include "core/image/BankImage.h"
#include "core/image/ConfigFiles.h"
#include "core/workspace/FileIo.h"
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
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string g_dir;  // the 250-row configuration folder
std::string g_self; // this program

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
    return !cf::Write_ParGen(s, dir + "/ParGen.xml") &&
           !cf::Write_RCobDef(Rows250(), dir + "/RCobDef.xml");
}

// Runs a program and waits for it; false unless it exits with status 0.
bool Run_Process(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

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

void BM_Process_BuildImages(benchmark::State& state) {
    const std::vector<std::string> args = {CF_BIN_DIR "/cf40718", "build-images", g_dir};
    for (auto _ : state)
        if (!Run_Process(args)) state.SkipWithError("cf40718 build-images failed");
}
BENCHMARK(BM_Process_BuildImages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Process_WriteOnly(benchmark::State& state) {
    const std::vector<std::string> args = {g_self, "--write-only", g_dir};
    for (auto _ : state)
        if (!Run_Process(args)) state.SkipWithError("write-only process failed");
}
BENCHMARK(BM_Process_WriteOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The start-up floors of the two programs.
void BM_Process_StartCf40718(benchmark::State& state) {
    const std::vector<std::string> args = {CF_BIN_DIR "/cf40718", "--help"};
    for (auto _ : state)
        Run_Process(args);
}
BENCHMARK(BM_Process_StartCf40718)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Process_StartHelper(benchmark::State& state) {
    const std::vector<std::string> args = {g_self, "--noop"};
    for (auto _ : state)
        Run_Process(args);
}
BENCHMARK(BM_Process_StartHelper)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps each benchmark's time per iteration, for the ratio at the end.
class Collecting : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;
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
        }
    }
};

int Write_Only(const std::string& dir) {
    // The sizes of the 250-row images with settings: 48 + 15 x 250 + 26 and 10240 bytes.
    const std::string bank(3824, '\x5A'), bank2(10240, '\x5A');
    // Put in place as one pair, as build-images does.
    return cf::image::Write_Images(dir, cf::image::Images{bank, bank2}) ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-only") == 0) return Write_Only(argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "--noop") == 0) return 0;

    std::string tmpl = (std::filesystem::temp_directory_path() / "cf40718-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return 1;
    g_dir = tmpl;
    g_self = std::filesystem::read_symlink("/proc/self/exe").string();
    if (!Make_Config(g_dir)) {
        std::fprintf(stderr, "cannot write the configuration\n");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    Collecting reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto build = reporter.ms.find("BM_Process_BuildImages");
    auto write = reporter.ms.find("BM_Process_WriteOnly");
    if (build != reporter.ms.end() && write != reporter.ms.end() && write->second > 0) {
        double ratio = build->second / write->second;
        std::printf("\nbuild-images, 250 rows: %.3f ms; write-only process: %.3f ms; "
                    "ratio %.2f (target <= 1.5): %s\n",
                    build->second, write->second, ratio, ratio <= 1.5 ? "met" : "NOT met");
    }
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
    return 0;
}
