// The receive frame editor with a full table: showing it (device type, 250 rows read and laid
// into the grid) and OK (the checks of all 250 rows and the save). Target: each within 50 ms.

#include "core/editors/ReceiveChecks.h"
#include "core/lang/TextTable.h"
#include "core/workspace/AppState.h"
#include "core/workspace/ParGenFile.h"
#include "core/workspace/RCobDefFile.h"
#include "ui/editors/ReceiveFrameDialog.h"
#include "ui/shared/MessageBox.h"

#include <QApplication>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// Times the dialog being shown, then OK with its checks and save, then the checks without any
// dialog. The fixture writes both configuration files and creates the dialog but leaves it hidden,
// so that the first show falls to a benchmark. Each benchmark of the dialog has to bring it back
// to its starting state outside the timing: hidden before a show, shown before an OK. Messages
// raised on the way are collected and decide the exit status.
struct Fixture {
    std::string dir;
    cf::AppState st;
    std::unique_ptr<cf::ui::TFReceive_NMEA2000_Frame> dlg;

    Fixture() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "cfbenchXXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        dir = tmpl;
        cf::Build_Default_Texts(st.Texts);
        st.SoftwareCode = cf::kSoftwareCode;
        st.ProjectDir = dir;
        st.ParGenFile = dir + "/ParGen.xml";
        st.RCobDefFile = dir + "/RCobDef.xml";
        cf::ParGenSettings s;
        s.Device_Type = 1; // every column shown
        if (cf::Write_ParGen(s, st.ParGenFile)) std::abort();
        // 250 single-frame rows fill the 2000-byte buffer exactly, so every row is checked.
        std::vector<cf::ReceiveEntry> rows;
        for (int i = 0; i < cf::kReceiveRows; ++i) {
            cf::ReceiveEntry e;
            // The decimal count is read as hex digits: the rows run from 0x1F100 to 0x1F349, all
            // different.
            e.PGN = "0x1F" + std::to_string(100 + i);
            e.ID_DEV = std::to_string(i);
            e.MultiFrame = "N";
            e.FastPacket = "N";
            e.StartByte = "1";
            e.NByte = "8";
            e.Delete = i % 2 ? "Y" : "N";
            e.OnRequest = "Y";
            e.OnReq_Time = "1000";
            // < and & must be escaped in XML, so the save and the read both have that work to do
            // in each row.
            e.Mnemonic = "Row " + std::to_string(i + 1) + " <&>";
            rows.push_back(e);
        }
        if (cf::Write_RCobDef(rows, st.RCobDefFile)) std::abort();
        dlg = std::make_unique<cf::ui::TFReceive_NMEA2000_Frame>(st);
    }
    ~Fixture() {
        dlg.reset();
        std::filesystem::remove_all(dir);
    }
};

Fixture* fixture = nullptr;

void Show() {
    fixture->dlg->show();
    QCoreApplication::processEvents();
}

void BM_ShowReceiveEditor(benchmark::State& state) {
    for (auto _ : state) {
        Show();
        state.PauseTiming();
        // Guards the figure: a show that did not bring in all 250 rows would look fast, so it is
        // reported as an error.
        if (fixture->dlg->table().Used_Rows() != cf::kReceiveRows) state.SkipWithError("rows");
        // Showing a window that is already visible does next to nothing, so it is hidden again
        // before the next iteration.
        fixture->dlg->hide();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowReceiveEditor)->Unit(benchmark::kMillisecond);

void BM_OkChecksAndSave(benchmark::State& state) {
    auto* ok = fixture->dlg->findChild<QPushButton*>("Btn_OK");
    for (auto _ : state) {
        state.PauseTiming();
        // An accepted dialog hides itself, so it is shown again before each click.
        Show();
        state.ResumeTiming();
        // click runs the connected handlers before it returns, so the result can be read straight
        // after it.
        ok->click();
        state.PauseTiming();
        if (fixture->dlg->result() != QDialog::Accepted) state.SkipWithError("OK refused");
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OkChecksAndSave)->Unit(benchmark::kMillisecond);

// The checks alone, for comparison with the whole OK.
void BM_ChecksOnly(benchmark::State& state) {
    cf::ReceiveTable t;
    // Loaded once, outside the loop, from the file on disk, which an earlier OK may have saved
    // again.
    t.Load(fixture->st.RCobDefFile);
    for (auto _ : state)
        benchmark::DoNotOptimize(cf::Controllo_dati(t));
}
BENCHMARK(BM_ChecksOnly)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    cf::ui::MessageBox::setTestMode(true); // a failure is recorded, never waits for a click
    Fixture f;
    fixture = &f;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const QStringList shown = cf::ui::MessageBox::shown();
    for (const QString& m : shown)
        fprintf(stderr, "message: %s\n", qPrintable(m));
    fixture = nullptr;
    // A recorded message, such as a refused check, makes the run fail even when the benchmarks
    // gave their figures.
    return shown.isEmpty() ? 0 : 1;
}
