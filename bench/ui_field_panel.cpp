// The receive editor's field panel, refreshed as the installer types Start Byte: one keystroke
// on a 250-row table, with the grid, the catalog notes and the panel following it. Target: under
// 2 ms.

#include "core/editors/ReceiveTable.h"
#include "core/lang/TextTable.h"
#include "core/workspace/AppState.h"
#include "core/workspace/RCobDefFile.h"
#include "ui/editors/ReceiveFieldPanel.h"
#include "ui/editors/ReceiveFrameDialog.h"
#include "ui/editors/ReceiveTableModel.h"
#include "ui/shared/MessageBox.h"

#include <QApplication>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Builds a receive editor over a temporary project folder whose table file already holds
// kReceiveRows rows, and keeps the folder, the state and the dialog alive together. main makes
// one, and both benchmarks work on its dialog, so edits made by one stay in the table for the
// next.
struct Fixture {
    std::string dir;
    cf::AppState st;
    std::unique_ptr<cf::ui::TFReceive_NMEA2000_Frame> dlg;

    Fixture() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "cfbenchXXXXXX").string();
        // mkdtemp replaces the six X in place, so tmpl must be writable and holds the real folder
        // name afterwards.
        if (!::mkdtemp(tmpl.data())) std::abort();
        dir = tmpl;
        cf::Build_Default_Texts(st.Texts);
        st.SoftwareCode = cf::kSoftwareCode;
        st.ProjectDir = dir;
        st.ParGenFile = dir + "/ParGen.xml";
        st.RCobDefFile = dir + "/RCobDef.xml";
        std::vector<cf::ReceiveEntry> rows;
        for (int i = 0; i < cf::kReceiveRows; ++i) {
            cf::ReceiveEntry e;
            e.PGN = "129029";
            // Addresses repeat every 40 rows while the PGN stays the same, so rows 0, 40 and 80
            // carry the same pair.
            e.ID_DEV = std::to_string(i % 40);
            e.MultiFrame = "N";
            e.FastPacket = "Y";
            e.StartByte = "1";
            e.NByte = "8";
            e.Delete = e.OnRequest = "N";
            e.OnReq_Time = "1000";
            rows.push_back(e);
        }
        // A true result means the write failed. The file must be complete before the dialog is
        // built on st.
        if (cf::Write_RCobDef(rows, st.RCobDefFile)) std::abort();
        dlg = std::make_unique<cf::ui::TFReceive_NMEA2000_Frame>(st);
        dlg->show();
        // Lets the first show and paint finish here, outside any timing.
        QCoreApplication::processEvents();
    }
    ~Fixture() {
        // The body runs before members are destroyed, so without this reset the folder would go
        // while the dialog still exists.
        dlg.reset();
        std::filesystem::remove_all(dir);
    }
};

// Borrowed pointer to main's Fixture, since a registered benchmark receives only its State. It is
// valid only while the benchmarks run.
Fixture* fixture = nullptr;

void BM_FieldPanelRefresh(benchmark::State& state) {
    cf::ui::ReceiveTableModel* model = fixture->dlg->model();
    auto* grid = fixture->dlg->findChild<QTableView*>("sga");
    const int last = cf::kReceiveRows - 1; // the slowest row: every row above it is summed
    grid->setCurrentIndex(model->index(last, cf::kColStartByte));
    QCoreApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        // The value cycles from 1 to 9 (i = 8 writes 9, i = 9 writes 1), so two iterations in a
        // row never write the same text.
        model->setData(model->index(last, cf::kColStartByte), QString::number(1 + i % 9));
        // Inside the timed loop on purpose: work the edit leaves queued, such as paint events,
        // counts towards the keystroke.
        QCoreApplication::processEvents();
        ++i;
    }
}
BENCHMARK(BM_FieldPanelRefresh)->Unit(benchmark::kMillisecond);

// The panel's own part of that keystroke: its refresh for the last row, Start Byte changed in the
// table, and the panel repainted.
void BM_FieldPanelAlone(benchmark::State& state) {
    cf::ui::ReceiveTableModel* model = fixture->dlg->model();
    auto* grid = fixture->dlg->findChild<QTableView*>("sga");
    auto* panel = fixture->dlg->findChild<cf::ui::ReceiveFieldPanel*>("ReceiveFieldPanel");
    const int last = cf::kReceiveRows - 1;
    grid->setCurrentIndex(model->index(last, cf::kColStartByte));
    QCoreApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        // The table counts rows from 1 and the model from 0, so model row 249 is table row 250.
        model->table().Set_Cell(last + 1, cf::kColStartByte, std::to_string(1 + i % 9));
        panel->Refresh();
        // repaint paints at once, where update would only queue a paint that this loop never
        // delivers.
        panel->repaint();
        ++i;
    }
}
BENCHMARK(BM_FieldPanelAlone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform when constructed. A value already
    // set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    cf::ui::MessageBox::setTestMode(true);
    // Declared after app, so it is destroyed first; widgets must not outlive the QApplication.
    Fixture f;
    fixture = &f;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixture = nullptr;
    return 0;
}
