#pragma once
// What the PGN catalog adds to the receive frame editor: a status line for the current row (its
// PGN's name and figures, its warnings, and the offer to fill an empty row), "Fill from catalog"
// for the current row, the completer of the PGN cells, a meter of the receive buffer in the
// button strip and the count of warnings. Warnings never block saving.

#include "core/editors/ReceiveTable.h"

#include <QObject>
#include <QString>
#include <string>
#include <vector>

class QBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QWidget;

namespace cf {
struct PgnInfo;
}

namespace cf::ui {

class PgnCellDelegate;
class ReceiveTableModel;

class ReceiveCatalogAssist : public QObject {
    Q_OBJECT
public:
    // Adds its widgets to the dialog: the status line under the grid (`main` holds the grid),
    // the button, meter and warning count before the stretch of `buttons`.
    ReceiveCatalogAssist(ReceiveTable& table, ReceiveTableModel* model, QTableView* view,
                         QBoxLayout* buttons, QBoxLayout* main, QWidget* dialog);

    // Fills the empty cells of the current row from the catalog; false when its PGN is not in
    // the catalog or nothing was left to fill.
    bool Fill_Current_Row();
    // "Fill from catalog" from its button or the status line's link: fills the current row and
    // gives the keyboard back to the grid.
    void Fill_From_Control(QWidget* control);
    // The same for any row, with the name picked in the completer when it was one of the PGN's.
    bool Fill_Row(int row);

    // The texts shown now (tests).
    QString Status_Text() const;
    QString Meter_Text() const;
    bool Meter_Over_Limit() const;

    PgnCellDelegate* Delegate() const { return delegate_; }

private:
    void Refresh();
    void Update_Status();
    void Update_Meter();
    void Picked(int row, unsigned pgn, const QString& name);
    int Current_Row() const;
    // The name picked in the completer for the row, when it still holds that PGN.
    std::string Picked_Name(int row, const PgnInfo& info) const;

    ReceiveTable& table_;
    ReceiveTableModel* model_;
    QTableView* view_;
    PgnCellDelegate* delegate_ = nullptr;
    QLabel* L_Pgn_Status = nullptr;
    QPushButton* Btn_FillCatalog = nullptr;
    QProgressBar* PB_Buffer = nullptr;
    QLabel* L_Warnings = nullptr;
    QLabel* L_Buffer_Cut = nullptr;

    std::vector<int> warnedRows_; // rows marked in the grid, to repaint when the set changes
    struct Pick {
        int row = 0;
        unsigned pgn = 0;
        QString name;
    } pick_;
};

} // namespace cf::ui
