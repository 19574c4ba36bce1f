#pragma once
// "Import from bus log…" of the receive frame editor: reads a CAN bus log, lists every PGN and
// source it held with its rate, framing and length beside the catalog's, and adds the rows the
// user ticks to the editor's table, within the receive buffer and the 250 rows. Nothing is saved
// here: the editor's OK does that, as with any edit.

#include "core/buslog/AddLearnedRows.h"
#include "core/buslog/BusDevices.h"
#include "core/buslog/LastPayloads.h"
#include "core/editors/ReceiveChecks.h"
#include "core/editors/ReceiveTable.h"
#include "core/workspace/AppState.h"

#include <QDialog>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QSplitter;
class QTableView;
class QTableWidget;

namespace cf::ui {

class BusLogProposalModel;

class TFImport_Bus_Log : public QDialog {
    Q_OBJECT
public:
    // The columns of the list of proposals.
    enum Column : int {
        kColAdd = 0, // the check box, or "in row N" for a PGN and source already in the table
        kColPgn,
        kColSource,
        kColRate,
        kColFrames,
        kColBus,     // framing and length seen on the bus
        kColCatalog, // name, framing and length in the catalog
        kColMark,    // where the bus and the catalog disagree
        kColFraming, // the proposed row: "TP", "FP" or "single"
        kColStartByte,
        kColNumBytes,
        kColMnemonic,
        kColumnCount
    };

    // The result of "Go to the cell": closed without adding, the editor selects the cell its
    // check refuses (Table_Failure).
    static constexpr int kGoToCell = 2;

    // Asks the user for a log file; an empty text when none was chosen. Tests replace it.
    static std::function<QString(QWidget* parent, const AppState& st)> Pick_Log_File;

    // `table` is the editor's table: read for the rows already there and the limits, and changed
    // only by Add.
    // The texts come from the text table of `st`.
    TFImport_Bus_Log(ReceiveTable& table, const AppState& st, QWidget* parent = nullptr);
    ~TFImport_Bus_Log() override;

    // Reads the log on a worker thread, while the windows stay alive, and fills the list; with
    // `payloads`, the log's last payloads go into it from the same reading. A file that cannot
    // be read is reported and gives false; so does a reading the user cancelled (silently), and
    // then nothing has changed.
    bool Load(const QString& path, LastPayloads* payloads = nullptr);

    // Ticks or clears a proposal; false for one that cannot be ticked (already in the table).
    bool Set_Ticked(std::size_t proposal, bool on);
    bool Is_Ticked(std::size_t proposal) const;
    // The ticked rows as PGN and source pairs (PGN << 8 | source), and ticking them again in a
    // later list; pairs that list lacks or cannot tick are passed over.
    std::vector<uint32_t> Ticked_Pairs() const;
    void Tick_Pairs(const std::vector<uint32_t>& pairs);

    // The editor's check of the table as it stands, when it fails: no row can be added then.
    const std::optional<ReceiveCheckFailure>& Table_Failure() const { return tableFailure_; }

    // Adds the ticked proposals to the table, reports those left out, and closes with OK.
    void Btn_AddClick();

    const std::vector<LearnProposal>& Proposals() const { return proposals_; }
    // What the last Add did.
    const LearnAddResult& Add_Result() const { return added_; }
    // What the log held: its summary, and the devices on its bus (null before a log was read).
    const BusLogSummary& Summary() const { return summary_; }
    const BusDeviceScan* Devices() const { return logDevices_.get(); }

    // The texts shown now (tests).
    QString Summary_Text() const;
    QString Total_Text() const;
    bool Over_Limit() const { return overLimit_; }
    QPushButton* Add_Button() const { return Btn_BusLog_Add; }
    // The values shown for the selected row, as "field: value" lines (tests).
    QStringList Values_Shown() const;
    // The devices listed beside the PGNs (address, maker, model, serial, installation
    // description, PGNs), and ticking every proposal from the device of row `device` of that
    // list but the network-management PGNs every device sends ("Add this device's PGNs"); the
    // number of proposals newly ticked.
    QTableWidget* Devices_List() const { return TW_BusLog_Devices; }
    int Tick_Device(int device);

protected:
    // Shows what a log or a capture held: `name` heads the summary line, `nothingText` says what
    // to check when no 29-bit frame came. Ticked rows stay ticked. `fit` sizes the columns to
    // their texts and scrolls to the top (a log, a capture's first and last showing).
    void Show_Summary(BusLogSummary summary, const QString& name, const QString& nothingText,
                      bool fit);
    // False while rows cannot be added yet (a capture still running).
    virtual bool Adding_Allowed() const { return true; }
    void Update_Total();
    // The latest payloads whose values the pane below the list shows for the selected row (a
    // capture's, while it runs); null shows none. Shows them again now.
    void Show_Values_Of(const LastPayloads* payloads);
    // Lists the devices of `scan` beside the PGNs (the list is hidden without any); the selected
    // device stays selected.
    void Show_Devices(const BusDeviceScan* scan);

private:
    ReceiveTable& table_;
    const AppState& st_;
    BusLogSummary summary_;
    std::vector<LearnProposal> proposals_;
    LearnAddResult added_;
    bool overLimit_ = false;
    std::optional<ReceiveCheckFailure> tableFailure_;
    LastPayloads logValues_;                    // of the log read by Load
    std::unique_ptr<BusDeviceScan> logDevices_; // of the log read by Load
    const LastPayloads* values_ = nullptr;
    WindowAnalysis analysis_;
    std::vector<FieldValue> decoded_;

    void Refresh_Values();

    BusLogProposalModel* model_ = nullptr;
    QLabel* L_BusLog_File = nullptr;
    QTableView* TV_BusLog = nullptr;
    QSplitter* SP_BusLog = nullptr; // the list above, the selected row's values below
    QLabel* L_BusLog_Values = nullptr;
    QTableWidget* TW_BusLog_Values = nullptr;
    QLabel* L_BusLog_Total = nullptr;
    QPushButton* Btn_BusLog_Add = nullptr;
    QPushButton* Btn_BusLog_Cancel = nullptr;
    QPushButton* Btn_BusLog_GoToCell = nullptr;
    QWidget* P_BusLog_Devices = nullptr; // beside the list: the devices and their button
    QLabel* L_BusLog_Devices = nullptr;
    QTableWidget* TW_BusLog_Devices = nullptr;
    QPushButton* Btn_BusLog_AddDevice = nullptr;
    std::vector<int> deviceAddresses_; // of the rows of the devices list
};

} // namespace cf::ui
