// Start-up of the configurator: a process that runs the whole start-up sequence up to the main
// window shown and painted, offscreen, against a process that shows a minimal Qt Widgets window
// (a label and a button, so that both load the fonts). The dialogs are not part of it: each comes
// at its first use, after the window is up. Each run starts a fresh process of this program in
// one of the two modes and measures its wall time and peak memory.
// Target: the configurator within 1.3 times the minimal window's time and memory.

#include "core/workspace/AppState.h"
#include "ui/main/MainWindow.h"
#include "ui/shared/Services.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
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

struct Totals {
    double seconds = 0;
    double maxRssKb = 0;
    int runs = 0;
};
Totals g_minimal, g_configurator;
std::string g_workspace;

// Starts this program in child mode and waits for it; false when it failed.
bool runOnce(const char* mode, double& seconds, long& maxRssKb) {
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    char* argv[] = {self.data(), const_cast<char*>(kChildFlag), const_cast<char*>(mode),
                    g_workspace.data(), nullptr};
    auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    maxRssKb = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void startup(benchmark::State& state, const char* mode, Totals& totals) {
    for (auto _ : state) {
        double seconds = 0;
        long rss = 0;
        if (!runOnce(mode, seconds, rss)) {
            state.SkipWithError("the child process failed");
            return;
        }
        state.SetIterationTime(seconds);
        totals.seconds += seconds;
        totals.maxRssKb += static_cast<double>(rss);
        ++totals.runs;
    }
    if (totals.runs) state.counters["peak_rss_MB"] = totals.maxRssKb / totals.runs / 1024.0;
}

void BM_MinimalWindow(benchmark::State& state) {
    startup(state, "minimal", g_minimal);
}
void BM_ConfiguratorStartup(benchmark::State& state) {
    startup(state, "configurator", g_configurator);
}

BENCHMARK(BM_MinimalWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ConfiguratorStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], kChildFlag) == 0) return runChild(argv[2], argv[3]);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    std::string tmpl = (std::filesystem::temp_directory_path() / "cfstartXXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return 1;
    g_workspace = tmpl;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::error_code ec;
    std::filesystem::remove_all(g_workspace, ec);
    if (!g_minimal.runs || !g_configurator.runs) return 0;
    double timeRatio =
        (g_configurator.seconds / g_configurator.runs) / (g_minimal.seconds / g_minimal.runs);
    double memRatio =
        (g_configurator.maxRssKb / g_configurator.runs) / (g_minimal.maxRssKb / g_minimal.runs);
    std::printf("startup time ratio (configurator / minimal window): %.2f (target <= 1.30)\n",
                timeRatio);
    std::printf(
        "startup peak memory ratio (configurator / minimal window): %.2f (target <= 1.30)\n",
        memRatio);
    return 0;
}
