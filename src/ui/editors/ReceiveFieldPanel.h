#pragma once
// The receive editor's field panel, below the grid: the fields of the current row's PGN, what
// its window keeps of each and where it lands in the receive buffer, updated as Start Byte and
// Num Bytes are typed; the latest values seen on the bus (bus log import, listening); "Fit to
// fields" and the "Data map…" window.

#include "core/buslog/LastPayloads.h"
#include "core/catalog/DataMap.h"
#include "core/workspace/AppState.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;

namespace cf::ui {

class ReceiveTableModel;

class ReceiveFieldPanel : public QWidget {
    Q_OBJECT
public:
    ReceiveFieldPanel(AppState& st, ReceiveTableModel* model, QTableView* grid,
                      QWidget* parent = nullptr);

    // (Re)applies every text of the panel; called at construction and on a language switch.
    void Set_Lang();
    // Shows the current row again.
    void Refresh();
    // Widens the current row's window to whole fields: one change of its Start Byte and Num
    // Bytes through the model. False when nothing needed to change.
    bool Fit_To_Fields();
    // Opens the data map window of the whole table.
    void Show_Data_Map();

    // An empty set of payloads that puts together the fast packets of the table's fast-packet
    // rows, to read a log into; Take_Payloads then shows the latest values it held.
    LastPayloads Payloads_For_Table() const;
    void Take_Payloads(const LastPayloads& seen);
    LastPayloads& Payloads() { return payloads_; }

    int Current_Row() const; // table row, 0 when none

private:
    AppState& st_;
    ReceiveTableModel* model_;
    QTableView* grid_;
    LastPayloads payloads_;
    WindowAnalysis analysis_; // reused from refresh to refresh
    std::vector<FieldValue> values_;

    QLabel* L_Fields_Header = nullptr;
    QLabel* L_Row_Device = nullptr; // the row's device and the bus audit's findings
    void Show_Device(int row);
    QTableWidget* TW_Fields = nullptr;
    QPushButton* Btn_FitToFields = nullptr;
    QPushButton* Btn_DataMap = nullptr;
};

} // namespace cf::ui
