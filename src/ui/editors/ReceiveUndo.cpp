#include "ui/editors/ReceiveUndo.h"

#include "ui/editors/ReceiveTableModel.h"

#include <QTimer>
#include <QUndoStack>

namespace cf::ui {

// One step: the rows a user action changed, as they were before and after it.
class ReceiveTableStep : public QUndoCommand {
public:
    ReceiveTableStep(ReceiveUndo* owner, std::vector<ReceiveUndo::RowChange> changes)
        : owner_(owner), changes_(std::move(changes)) {}
    void undo() override { owner_->Apply(changes_, false); }
    void redo() override {
        // Pushed after the change was made: the first redo has nothing to do.
        if (first_) {
            first_ = false;
            return;
        }
        owner_->Apply(changes_, true);
    }

private:
    ReceiveUndo* owner_;
    std::vector<ReceiveUndo::RowChange> changes_;
    bool first_ = true;
};

namespace {

ReceiveUndo::RowCells Cells_Of(const ReceiveTable& t, int row) {
    ReceiveUndo::RowCells cells;
    for (int c = 1; c <= kReceiveColumns; ++c)
        cells[static_cast<std::size_t>(c - 1)] = t.Cell(row, c);
    return cells;
}

bool Same_Row(const ReceiveTable& a, const ReceiveTable& b, int row) {
    for (int c = 1; c <= kReceiveColumns; ++c)
        if (a.Cell(row, c) != b.Cell(row, c)) return false;
    return true;
}

void Put_Row(ReceiveTable& t, int row, const ReceiveUndo::RowCells& cells) {
    for (int c = 1; c <= kReceiveColumns; ++c)
        t.Set_Cell(row, c, cells[static_cast<std::size_t>(c - 1)]);
}

} // namespace

ReceiveUndo::ReceiveUndo(ReceiveTable& table, ReceiveTableModel* model, QObject* parent)
    : QObject(parent), table_(table), model_(model), stack_(new QUndoStack(this)),
      recorded_(table) {
    connect(model_, &QAbstractItemModel::dataChanged, this, &ReceiveUndo::Changed);
    connect(model_, &QAbstractItemModel::modelReset, this, &ReceiveUndo::Changed);
}

void ReceiveUndo::Reset() {
    stack_->clear();
    recorded_ = table_;
    pending_ = false;
}

void ReceiveUndo::Changed() {
    if (applying_ || pending_) return;
    pending_ = true;
    // Everything one action changes happens before the event loop runs again.
    QTimer::singleShot(0, this, &ReceiveUndo::Record);
}

void ReceiveUndo::Record() {
    pending_ = false;
    // Only the rows that changed are kept: a step costs what the action changed, not the table.
    std::vector<RowChange> changes;
    for (int r = 1; r <= kReceiveRows; ++r) {
        if (Same_Row(table_, recorded_, r)) continue;
        RowChange change{r, Cells_Of(recorded_, r), Cells_Of(table_, r)};
        Put_Row(recorded_, r, change.after);
        changes.push_back(std::move(change));
    }
    if (!changes.empty()) stack_->push(new ReceiveTableStep(this, std::move(changes)));
}

void ReceiveUndo::Undo() {
    Record();
    stack_->undo();
}

void ReceiveUndo::Redo() {
    Record();
    stack_->redo();
}

void ReceiveUndo::Apply(const std::vector<RowChange>& changes, bool after) {
    applying_ = true;
    for (const RowChange& change : changes) {
        const RowCells& cells = after ? change.after : change.before;
        Put_Row(table_, change.row, cells);
        Put_Row(recorded_, change.row, cells);
    }
    model_->Reload();
    applying_ = false;
    if (!changes.empty()) emit Applied(changes.front().row, changes.back().row);
}

} // namespace cf::ui
