#pragma once
// Undo and Redo of the receive editor. Every change of the table reaches the views through the
// model's signals; the changes of one user action (a cell typed, a row filled from the catalog,
// rows pasted, moved, imported or fitted) are taken together, once the action is over, as one
// step that holds the rows it changed, before and after it.

#include "core/editors/ReceiveTable.h"

#include <QObject>
#include <QUndoCommand>
#include <array>
#include <string>
#include <vector>

class QUndoStack;

namespace cf::ui {

class ReceiveTableModel;

class ReceiveUndo : public QObject {
    Q_OBJECT
public:
    ReceiveUndo(ReceiveTable& table, ReceiveTableModel* model, QObject* parent);

    // The table as loaded: no step to undo or redo.
    void Reset();
    // Takes the changes since the last step as a step now (else it happens when the event loop
    // next runs).
    void Record();
    void Undo();
    void Redo();

    QUndoStack* Stack() const { return stack_; }

    using RowCells = std::array<std::string, kReceiveColumns>;
    // A row of a step, as it was before the action and after it.
    struct RowChange {
        int row;
        RowCells before, after;
    };

signals:
    // A step was undone or redone: the first and last table rows it changed.
    void Applied(int firstRow, int lastRow);

private:
    friend class ReceiveTableStep;
    void Changed();
    void Apply(const std::vector<RowChange>& changes, bool after);

    ReceiveTable& table_;
    ReceiveTableModel* model_;
    QUndoStack* stack_;
    ReceiveTable recorded_; // the table as of the last step
    bool pending_ = false;
    bool applying_ = false;
};

} // namespace cf::ui
