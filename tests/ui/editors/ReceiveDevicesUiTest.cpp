// The receive editor and the devices of its rows: the Source Address column shows the device,
// an import marks the rows the bus audit has findings for, and one undoable action gives the
// moved rows their device's new address.

#include "core/devices/RowDevices.h"
#include "support/ui/ReceiveEditorSupport.h"
#include "support/ui/WindowTestSupport.h"
#include "ui/buslog/BusLogImportDialog.h"
#include "ui/editors/ReceiveRowActions.h"
#include "ui/editors/ReceiveUndo.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>

namespace cf::ui::test {
namespace {

// The expectations of the first test rest on this log: it has the device of row 1 at address 11
// and nothing from address 35 for row 3.
const std::string kAfter = std::string(CF_TEST_DATA) + "/devices/boat-after.candump";
// Comes back twice in the first test: as the hexadecimal digits after NAME in the device panel,
// and as the name stored in Devices.xml after OK.
constexpr uint64_t kGps = 0xC0789100112003E9ULL;
constexpr uint64_t kDst = 0xC078820010E3B99FULL;

// The values fill ReceiveEntry by position, so a member added or moved there shifts them here.
ReceiveEntry Entry(const char* pgn, const char* source, const char* cancel = "N") {
    return {pgn, source, "N", "N", "1", "8", cancel, "N", "1000", ""};
}

// Replaces the log picker with one that returns kAfter, so that pressing the import button opens
// the import on a known log with no file dialog in between.
class ReceiveDevicesUi : public ReceiveEditorFixture {
protected:
    void SetUp() override {
        ReceiveEditorFixture::SetUp();
        // The picker is a static member shared by the whole test program, so it is kept here and
        // put back in TearDown; otherwise later tests would import this log too.
        saved_ = TFImport_Bus_Log::Pick_Log_File;
        TFImport_Bus_Log::Pick_Log_File = [](QWidget*, const AppState&) {
            return QString::fromStdString(kAfter);
        };
        // The 2 seconds set here are the time-out that the tooltip of row 2 quotes.
        Write(st.ParGenFile, "<GeneralParameter><TimeOut_Data>2</TimeOut_Data></GeneralParameter>");
    }
    void TearDown() override {
        TFImport_Bus_Log::Pick_Log_File = saved_;
        ReceiveEditorFixture::TearDown();
    }
    // The import, closed with `add` ticking every proposal it can, or closed without adding.
    void Import(bool add) {
        // The handler is registered before the click below, because that click opens the modal
        // import. A failed ASSERT inside it leaves just the lambda, not Import or the test.
        On_Modal([add](QDialog* d) {
            auto* import = qobject_cast<TFImport_Bus_Log*>(d);
            ASSERT_NE(import, nullptr);
            if (!add) return d->reject();
            for (std::size_t i = 0; i < import->Proposals().size(); ++i)
                import->Set_Ticked(i, true);
            import->Add_Button()->click();
        });
        Find_Child<QPushButton>(dlg.get(), "Btn_ImportBusLog")->click();
        QCoreApplication::processEvents();
    }
    // Takes the row number the user sees; header sections count from 0, so row 3 reads section 2.
    QString Header(int row, int role) {
        return dlg->model()->headerData(row - 1, Qt::Vertical, role).toString();
    }
    QPushButton* Fix() { return Find_Child<QPushButton>(dlg.get(), "Btn_AuditFix"); }
    RowDevices Saved() {
        RowDevices d;
        EXPECT_FALSE(Read_Row_Devices(dir + "/Devices.xml", d));
        return d;
    }

private:
    std::function<QString(QWidget*, const AppState&)> saved_;
};

TEST_F(ReceiveDevicesUi, TheColumnShowsTheDeviceAndTheFixOfTheMovedRowsIsOneStep) {
    // Each row is made for a different finding: a device that moved, a time-out that is too short,
    // and an address that stays silent.
    Rows({Entry("129025", "10"), Entry("128267", "35", "Y"), Entry("127250", "35")});
    RowDevices devices;
    devices.Set({129025, 10, kGps, "Maretron", "GPS200"});
    // Devices belong to a PGN and address together: row 3 also has address 35 but another PGN, so
    // its cell shows the bare "35".
    devices.Set({128267, 35, kDst, "Airmar", "DST200"});
    ASSERT_FALSE(Write_Row_Devices(dir + "/Devices.xml", devices));
    Show();
    EXPECT_EQ(Cell(1, kColSourceAddress), QString::fromUtf8("10 \u00B7 Maretron GPS200"));
    // Editing starts from the bare address, so the device's name can't end up in the stored value.
    EXPECT_EQ(At(1, kColSourceAddress).data(Qt::EditRole).toString(), "10");
    EXPECT_EQ(Cell(3, kColSourceAddress), "35");
    EXPECT_FALSE(Fix()->isVisibleTo(dlg.get()));

    Import(false); // the audit comes with the reading, whatever is added
    EXPECT_TRUE(Header(1, Qt::DisplayRole).endsWith(QString::fromUtf8("\u2691")));
    EXPECT_TRUE(Header(1, Qt::ToolTipRole).contains("now at 11, was 10"))
        << Header(1, Qt::ToolTipRole).toStdString();
    EXPECT_TRUE(Header(2, Qt::ToolTipRole).contains("longer than the data time-out of 2 s"));
    EXPECT_TRUE(Header(3, Qt::ToolTipRole).contains("never came from address 35"));
    Select(1);
    auto* panel = Find_Child<QLabel>(dlg.get(), "L_Row_Device");
    EXPECT_TRUE(panel->text().contains("Device: Maretron GPS200 (NAME C0789100112003E9)"))
        << panel->text().toStdString();
    EXPECT_TRUE(panel->text().contains("now at 11, was 10"));
    ASSERT_TRUE(Fix()->isVisibleTo(dlg.get()));
    auto* status = Find_Child<QLabel>(dlg.get(), "L_AuditStatus");
    EXPECT_EQ(status->text(), "Bus audit: 3 rows have findings");

    // A copy taken before the fix; the comparison after Undo needs the old values, not the live
    // table.
    const ReceiveTable before = dlg->table();
    Fix()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg->table().Cell(1, kColSourceAddress), "11");
    for (int r = 2; r <= 3; ++r)
        EXPECT_EQ(dlg->table().Row(r), before.Row(r));
    EXPECT_EQ(Cell(1, kColSourceAddress), QString::fromUtf8("11 \u00B7 Maretron GPS200"));
    EXPECT_FALSE(Fix()->isVisibleTo(dlg.get()));
    EXPECT_EQ(status->text(), "1 rows changed to the address their device holds now");
    Select(3);
    EXPECT_TRUE(panel->text().startsWith("Device: not known")) << panel->text().toStdString();
    // One Undo must restore the whole table, and the device shown has to follow the address back
    // to 10.
    dlg->rowActions()->Undo()->Undo();
    EXPECT_EQ(dlg->table(), before);
    EXPECT_EQ(Cell(1, kColSourceAddress), QString::fromUtf8("10 \u00B7 Maretron GPS200"));
    dlg->rowActions()->Undo()->Redo();
    EXPECT_EQ(dlg->table().Cell(1, kColSourceAddress), "11");

    dlg->Btn_OKClick();
    const RowDevices saved = Saved();
    // OK stores the device under the new address: the entry for 10 is gone and the one for 11
    // carries the same name. The ASSERT guards the dereference on the next line.
    ASSERT_TRUE(saved.Find(129025, 11));
    EXPECT_EQ(saved.Find(129025, 11)->name, kGps);
    EXPECT_FALSE(saved.Find(129025, 10));
    EXPECT_TRUE(saved.Find(128267, 35));
}

TEST_F(ReceiveDevicesUi, WithoutDevicesFileTheTableWorksAsBeforeAndImportedRowsGetTheirs) {
    Rows({Entry("129025", "10")});
    Show();
    EXPECT_EQ(Cell(1, kColSourceAddress), "10");
    dlg->Btn_OKClick();
    EXPECT_FALSE(std::filesystem::exists(dir + "/Devices.xml")); // nothing learned, no file

    // A new dialog reads back the row saved above, so the imported rows start at row 2.
    dlg = std::make_unique<TFReceive_NMEA2000_Frame>(st);
    Show();
    Import(true);
    // Without an added row the loop below would run zero times and the count would match by
    // accident, 0 against 0.
    ASSERT_GT(dlg->table().Used_Rows(), 1);
    int withDevice = 0;
    for (int r = 2; r <= dlg->table().Used_Rows(); ++r)
        withDevice += Cell(r, kColSourceAddress).contains(QString::fromUtf8(" \u00B7 "));
    EXPECT_EQ(withDevice, dlg->table().Used_Rows() - 1);
    EXPECT_EQ(Cell(1, kColSourceAddress), "10"); // the row typed by hand has none
    dlg->Btn_OKClick();
    EXPECT_EQ(Saved().Entries().size(), std::size_t(dlg->table().Used_Rows() - 1));
}

} // namespace
} // namespace cf::ui::test
