#pragma once
// The receive frame table editor: up to 250 PGNs the converter receives, in a grid over the
// core's ReceiveTable. Created once, shown modally any number of times; every showing reloads
// the device type and RCobDef.xml, OK checks the rows before writing them.

#include "core/buslog/AddLearnedRows.h"
#include "core/editors/FileFingerprint.h"
#include "core/editors/ReceiveChecks.h"
#include "core/editors/ReceiveTable.h"
#include "core/workspace/AppState.h"
#include "ui/editors/ReceiveDevices.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;

namespace cf::ui {

class ReceiveRowActions;
class ReceiveTableModel;
class ReceiveFieldPanel;

class TFReceive_NMEA2000_Frame : public QDialog {
    Q_OBJECT
public:
    explicit TFReceive_NMEA2000_Frame(AppState& st, QWidget* parent = nullptr);

    // Reads the device type and the table file, shows or hides the on-request columns. Runs on
    // every showing; files that cannot be read are reported once the dialog is shown.
    void FormShow();

    // Checks the rows; shows the first failure and gives false, or gives true.
    bool Controllo_dati();

    // Checks the rows; when rows with data lie at or below the first empty PGN, asks whether to
    // save without them (No selects the first of them); when RCobDef.xml changed on disk since it
    // was shown, asks before writing over it; then saves and closes.
    void Btn_OKClick();
    void Btn_DelRowClick();
    // Inserts a row at the current one; asks first when row 250 holds data, which would be lost.
    void Btn_InsRowClick();
    // Asks for a bus log and adds the rows ticked in the import dialog; the first added row
    // becomes the current one. Closed without adding, the import keeps its ticks for the next
    // opening while the editor stays open; "Go to the cell" selects the cell the check refuses.
    void Btn_ImportBusLogClick();
    // Listens to the bus and adds the rows ticked there, as the import does.
    void Btn_ListenBusClick();
    // Gives every row whose device the last audit found at another address that address: one
    // step to undo. Shown only while there is such a row.
    void Btn_AuditFixClick();
    const ReceiveDevices& devices() const { return devices_; }

    // Makes the cell a failed check names the current one, with the keyboard in the grid (the
    // PGN cell when the column is hidden).
    void Go_To_Cell(const ReceiveCheckFailure& f);

    // The row of the grid's focused cell, 1 .. 250 (1 when no cell has the focus).
    int Current_Row() const;

    // Closing without saving, whichever way (Cancel, Escape, the title bar): when the table
    // differs from the one shown (rows typed, inserted, deleted or imported), asks
    // kTxExitWithoutSaving first and stays open on No.
    void reject() override;
    bool Is_Change() const { return table_ != shownTable_; }

    int Device_Type() const { return deviceType_; }
    ReceiveTable& table() { return table_; }
    ReceiveTableModel* model() const { return model_; }
    ReceiveRowActions* rowActions() const { return rowActions_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Set_Lang();
    void Report_Load_Problems();
    void Show_Learned_Rows(const std::vector<LearnAdded>& added);
    void Select_Row(int row);
    // After an import or a capture: the devices of the rows added, then the whole table audited
    // against what the bus showed.
    void Take_Bus(const BusDeviceScan* scan, const BusLogSummary& summary,
                  const std::vector<LearnAdded>& added);
    void Update_Audit_Button();

    AppState& st_;
    ReceiveTable table_;
    ReceiveTable shownTable_; // the table as loaded, to tell whether anything changed
    FileFingerprint shown_;   // RCobDef.xml as it was when the table was loaded
    ReceiveTableModel* model_ = nullptr;
    bool grown_ = false; // the first showing grew the window for the grid and the panel
    ReceiveFieldPanel* fieldPanel_ = nullptr; // the fields of the current row, below the grid
    ReceiveRowActions* rowActions_ = nullptr;
    ReceiveDevices devices_;
    int deviceType_ = 0;
    QStringList loadProblems_;
    std::vector<uint32_t>
        importTicks_; // ticked in an import that added nothing, until the next showing

    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QTableView* sga = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_DelRow = nullptr;
    QPushButton* Btn_InsRow = nullptr;
    QPushButton* Btn_ImportBusLog = nullptr;
    QPushButton* Btn_ListenBus = nullptr;
    QPushButton* Btn_AuditFix = nullptr;
    QLabel* L_AuditStatus = nullptr; // how many rows the audit has findings for, or fixed
};

} // namespace cf::ui
