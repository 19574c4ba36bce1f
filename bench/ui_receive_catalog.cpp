// What the PGN catalog costs the receive frame editor on each edit: the notes, the warning marks,
// the buffer meter and the status line follow every cell. A full table of 250 rows, one cell
// changed per iteration, and one "Fill from catalog". Target: each within a frame (16 ms).

#include "core/editors/ReceiveTable.h"
#include "core/lang/TextTable.h"
#include "core/workspace/AppState.h"
#include "core/workspace/RCobDefFile.h"
#include "ui/editors/ReceiveCatalogAssist.h"
#include "ui/editors/ReceiveFrameDialog.h"
#include "ui/editors/ReceiveTableModel.h"
#include "ui/shared/MessageBox.h"

#include <QApplication>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// Holds the editor under test together with the temporary folder and state it is built on. The
// rows are written to disk first, then the dialog is created from st and shown. Both benchmarks
// share this one dialog, so changes to its table carry over between them.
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
        // Known PGNs, some with framing to warn about, some duplicated.
        const char* pgns[] = {"129029", "130306", "126996", "65240", "59904", "129025"};
        std::vector<cf::ReceiveEntry> rows;
        for (int i = 0; i < cf::kReceiveRows; ++i) {
            cf::ReceiveEntry e;
            // PGNs repeat every 6 rows and addresses every 40, so a PGN and address pair returns
            // every 120 rows: rows 0, 120 and 240 are all 129029 from address 0.
            e.PGN = pgns[i % 6];
            e.ID_DEV = std::to_string(i % 40);
            e.MultiFrame = "N";
            // As 3 divides 6, each PGN gets the same flag in all its rows: 129029 and 65240 get N,
            // the other four Y.
            e.FastPacket = i % 3 ? "Y" : "N";
            e.StartByte = "1";
            e.NByte = "4";
            e.Delete = e.OnRequest = "N";
            e.OnReq_Time = "1000";
            rows.push_back(e);
        }
        // Returns true on failure; without the table there is nothing to measure, so the run ends.
        if (cf::Write_RCobDef(rows, st.RCobDefFile)) std::abort();
        dlg = std::make_unique<cf::ui::TFReceive_NMEA2000_Frame>(st);
        dlg->show();
        QCoreApplication::processEvents();
    }
    ~Fixture() {
        // Ends the dialog before its project folder is deleted; members would otherwise be
        // destroyed only after this body.
        dlg.reset();
        std::filesystem::remove_all(dir);
    }
};

// Set by main around the benchmark run and not owned here.
Fixture* fixture = nullptr;

void BM_EditOneCell(benchmark::State& state) {
    cf::ui::ReceiveTableModel* model = fixture->dlg->model();
    int i = 0;
    for (auto _ : state) {
        // Walks down the table and wraps, so with 250 rows i = 250 is row 0 again.
        const int row = i % cf::kReceiveRows;
        // Addresses wrap at 200, not at the row count, so a second pass writes new values: row 0
        // gets 0 at i = 0 and 50 at i = 250.
        model->setData(model->index(row, cf::kColSourceAddress), QString::number(i % 200));
        QCoreApplication::processEvents();
        ++i;
    }
}
BENCHMARK(BM_EditOneCell)->Unit(benchmark::kMillisecond);

void BM_FillFromCatalog(benchmark::State& state) {
    cf::ui::ReceiveTableModel* model = fixture->dlg->model();
    // Looked up by type alone, as no object name is given.
    auto* assist = fixture->dlg->findChild<cf::ui::ReceiveCatalogAssist*>();
    if (!assist) {
        state.SkipWithError("no catalog assist");
        return;
    }
    for (auto _ : state) {
        // Emptying the cells is preparation and stays untimed. It is needed in every iteration,
        // because the previous one filled them.
        state.PauseTiming();
        // The PGN is not among the cleared cells: the row keeps 129029 for the catalog lookup.
        for (int c : {int(cf::kColTransportProtocol), int(cf::kColFastPacket),
                      int(cf::kColStartByte), int(cf::kColNumBytes), int(cf::kColMnemonic)})
            fixture->dlg->table().Set_Cell(1, c, "");
        // The cells were cleared in the table directly, not through setData, so the model is told
        // to reload. The events this causes are handled before timing resumes and do not count as
        // part of the fill.
        model->Reload();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        // Row 1 here is the table's first row, the same one cleared above, which the model calls
        // row 0.
        if (!assist->Fill_Row(1)) state.SkipWithError("nothing filled");
        // Timed, so that the refresh following the fill is included.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_FillFromCatalog)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Has to precede the QApplication constructor, which reads it; offscreen is only the default
    // when the caller chose no platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    cf::ui::MessageBox::setTestMode(true);
    // Needs the application to exist already, and as a later local it is destroyed before app.
    Fixture f;
    fixture = &f;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The Fixture itself lives until main returns; only the shared pointer is cleared here.
    fixture = nullptr;
    return 0;
}
