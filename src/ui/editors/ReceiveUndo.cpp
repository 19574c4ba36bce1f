#include "ui/editors/ReceiveUndo.h"

#include "ui/editors/ReceiveTableModel.h"

#include <QTimer>
#include <QUndoStack>

namespace cf::ui {

// One step: the table before and after a user action.
class ReceiveTableStep : public QUndoCommand {
public:
    ReceiveTableStep(ReceiveUndo* owner, ReceiveTable before, ReceiveTable after)
        : owner_(owner), before_(std::move(before)), after_(std::move(after)) {}
    void undo() override { owner_->Apply(before_); }
    void redo() override {
        // Pushed after the change was made: the first redo has nothing to do.
        if (first_) {
            first_ = false;
            return;
        }
        owner_->Apply(after_);
    }

private:
    ReceiveUndo* owner_;
    ReceiveTable before_, after_;
    bool first_ = true;
};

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
    if (table_ == recorded_) return;
    ReceiveTable before = recorded_;
    recorded_ = table_;
    stack_->push(new ReceiveTableStep(this, std::move(before), table_));
}

void ReceiveUndo::Undo() {
    Record();
    stack_->undo();
}

void ReceiveUndo::Redo() {
    Record();
    stack_->redo();
}

void ReceiveUndo::Apply(const ReceiveTable& to) {
    int first = 0, last = 0;
    for (int r = 1; r <= kReceiveRows; ++r)
        if (!(table_.Row(r) == to.Row(r))) {
            if (!first) first = r;
            last = r;
        }
    applying_ = true;
    table_ = to;
    recorded_ = to;
    model_->Reload();
    applying_ = false;
    if (first) emit Applied(first, last);
}

} // namespace cf::ui
