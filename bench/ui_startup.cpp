// Start-up of the configurator: a process that runs the whole start-up sequence up to the main
// window shown and painted, offscreen, against a process that shows a minimal Qt Widgets window
// (a label and a button, so that both load the fonts). The dialogs are not part of it: each comes
// at its first use, after the window is up. Each run starts a fresh process of this program in
// one of the two modes and measures its wall time and peak memory. The runs of the two modes
// alternate, all of them before the benchmarks report them one run a repetition; the figures are
// medians over the runs, so that neither one slow run nor the drift of a shared machine decides.
// Target: the configurator within 1.3 times the minimal window's time and memory.

#include "core/workspace/AppState.h"
#include "ui/main/MainWindow.h"
#include "ui/shared/Services.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr char kChildFlag[] = "--startup-child";

// The child: one start-up, then exit.
int runChild(const std::string& mode, const std::string& workspace) {
    int argc = 1;
    char name[] = "bench_ui_startup";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    if (mode == "minimal") {
        // The smallest window that shows text: one label and one button, the same size.
        QWidget w;
        QLabel label("Minimal window", &w);
        QPushButton button("OK", &w);
        button.move(0, 40);
        w.resize(694, 396);
        w.show();
        QCoreApplication::processEvents();
        return 0;
    }
    cf::AppState st;
    cf::ui::Services services;
    cf::ui::TFQuillmarcheFirmWare w(st, services, workspace + "/Quillmarch_NMEA2000_Ethernet");
    w.show();
    QCoreApplication::processEvents();
    return 0;
}

// Every run's wall time and peak memory, for the medians printed at the end.
struct Totals {
    std::vector<double> seconds;
    std::vector<double> maxRssKb;
    size_t reported = 0;
};
Totals g_minimal, g_configurator;
std::string g_workspace;
bool g_failed = false;

// Runs of each kind; they alternate, so that the machine's speed, which drifts on a shared
// machine, touches both kinds alike.
constexpr int kRuns = 45;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Starts this program in child mode and waits for it; false when it failed.
bool runOnce(const char* mode, Totals& totals) {
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    char* argv[] = {self.data(), const_cast<char*>(kChildFlag), const_cast<char*>(mode),
                    g_workspace.data(), nullptr};
    auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    totals.seconds.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    totals.maxRssKb.push_back(static_cast<double>(usage.ru_maxrss));
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Every run of both kinds, in turn: minimal then configurator, then the other way round.
bool runAll() {
    for (int i = 0; i < kRuns; ++i) {
        const bool minimalFirst = i % 2 == 0;
        if (!runOnce(minimalFirst ? "minimal" : "configurator",
                     minimalFirst ? g_minimal : g_configurator))
            return false;
        if (!runOnce(minimalFirst ? "configurator" : "minimal",
                     minimalFirst ? g_configurator : g_minimal))
            return false;
    }
    return true;
}

// One repetition reports one of the runs made beforehand, so that the median over the
// repetitions is the median of the runs.
void report(benchmark::State& state, Totals& totals) {
    if (g_failed) {
        state.SkipWithError("the child process failed");
        return;
    }
    const size_t i = totals.reported++ % totals.seconds.size();
    for (auto _ : state)
        state.SetIterationTime(totals.seconds[i]);
    state.counters["peak_rss_MB"] = totals.maxRssKb[i] / 1024.0;
}

void BM_MinimalWindow(benchmark::State& state) {
    report(state, g_minimal);
}
void BM_ConfiguratorStartup(benchmark::State& state) {
    report(state, g_configurator);
}

BENCHMARK(BM_MinimalWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(kRuns)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ConfiguratorStartup)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(kRuns)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], kChildFlag) == 0) return runChild(argv[2], argv[3]);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    std::string tmpl = (std::filesystem::temp_directory_path() / "cfstartXXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return 1;
    g_workspace = tmpl;

    benchmark::Initialize(&argc, argv);
    g_failed = !runAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::error_code ec;
    std::filesystem::remove_all(g_workspace, ec);
    if (g_failed) return 1;
    const double timeRatio = median(g_configurator.seconds) / median(g_minimal.seconds);
    const double memRatio = median(g_configurator.maxRssKb) / median(g_minimal.maxRssKb);
    std::printf("startup time ratio (configurator / minimal window): %.2f (target <= 1.30)\n",
                timeRatio);
    std::printf(
        "startup peak memory ratio (configurator / minimal window): %.2f (target <= 1.30)\n",
        memRatio);
    return 0;
}
