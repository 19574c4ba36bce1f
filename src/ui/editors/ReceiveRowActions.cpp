/*
 * Adds a strip of buttons and matching shortcuts to the receive editor for undo, redo, copying,
 * pasting and moving rows. Copying turns the selected rows into tab-separated text under a title
 * line, and pasting reads such text back and inserts it at the selection. Paste and move share one
 * order: commit the open cell editor, record earlier typing as its own undo step, change table_,
 * reload the model, record again and select the result. Both change table_ directly, so the reload
 * is what brings the grid up to date.
 */
#include "ui/editors/ReceiveRowActions.h"

#include "core/editors/ReceiveDelimited.h"
#include "core/editors/ReceiveRowMoves.h"
#include "ui/editors/ReceiveTableModel.h"
#include "ui/editors/ReceiveUndo.h"
#include "ui/shared/LanguageSwitch.h"
#include "ui/shared/MessageBox.h"
#include "ui/shared/WindowKit.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QUndoStack>
#include <algorithm>

namespace cf::ui {

namespace {

// A shortcut of the dialog that a cell editor with its own meaning of the keys (a text field's
// undo, copy and paste) takes first.
QAction* Key_Action(QWidget* dialog, std::initializer_list<QKeySequence> keys) {
    auto* a = new QAction(dialog);
    a->setShortcuts(QList<QKeySequence>(keys));
    // The keys work while the dialog or any widget inside it has the focus. The context is judged
    // from the widget the action is added to, so the addAction below is needed as well.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    dialog->addAction(a);
    return a;
}

} // namespace

// undo_ is created in the initializer list because the connections and Update_Buttons below
// already use it.
ReceiveRowActions::ReceiveRowActions(ReceiveTable& table, ReceiveTableModel* model,
                                     QTableView* view, const AppState& st, QBoxLayout* main,
                                     int index, QWidget* dialog)
    : QObject(dialog), table_(table), model_(model), view_(view), st_(st), dialog_(dialog),
      undo_(new ReceiveUndo(table, model, this)) {
    Btn_Undo = Make_Button(dialog, "Btn_Undo");
    Btn_Redo = Make_Button(dialog, "Btn_Redo");
    Btn_CopyRows = Make_Button(dialog, "Btn_CopyRows");
    Btn_PasteRows = Make_Button(dialog, "Btn_PasteRows");
    Btn_MoveUp = Make_Button(dialog, "Btn_MoveUp");
    Btn_MoveDown = Make_Button(dialog, "Btn_MoveDown");
    auto* strip = new QHBoxLayout;
    for (QPushButton* b :
         {Btn_Undo, Btn_Redo, Btn_CopyRows, Btn_PasteRows, Btn_MoveUp, Btn_MoveDown})
        strip->addWidget(b);
    strip->addStretch(1);
    // The index counts items of the dialog's main layout: given 1, the strip goes right after the
    // first item.
    main->insertLayout(index, strip);

    connect(Btn_Undo, &QPushButton::clicked, undo_, &ReceiveUndo::Undo);
    connect(Btn_Redo, &QPushButton::clicked, undo_, &ReceiveUndo::Redo);
    connect(Btn_CopyRows, &QPushButton::clicked, this, &ReceiveRowActions::Copy);
    connect(Btn_PasteRows, &QPushButton::clicked, this, &ReceiveRowActions::Paste);
    connect(Btn_MoveUp, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(Btn_MoveDown, &QPushButton::clicked, this, [this] { Move(1); });

    connect(Key_Action(dialog, {QKeySequence::Undo}), &QAction::triggered, undo_,
            &ReceiveUndo::Undo);
    // Both usual keys for redo are named outright, since the keys behind the standard Redo
    // sequence differ between platforms.
    connect(Key_Action(dialog, {QKeySequence(Qt::CTRL | Qt::Key_Y),
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}),
            &QAction::triggered, undo_, &ReceiveUndo::Redo);
    connect(Key_Action(dialog, {QKeySequence::Copy}), &QAction::triggered, this,
            &ReceiveRowActions::Copy);
    connect(Key_Action(dialog, {QKeySequence::Paste}), &QAction::triggered, this,
            &ReceiveRowActions::Paste);
    connect(Key_Action(dialog, {QKeySequence(Qt::ALT | Qt::Key_Up)}), &QAction::triggered, this,
            [this] { Move(-1); });
    connect(Key_Action(dialog, {QKeySequence(Qt::ALT | Qt::Key_Down)}), &QAction::triggered, this,
            [this] { Move(1); });

    QUndoStack* stack = undo_->Stack();
    connect(stack, &QUndoStack::canUndoChanged, this, &ReceiveRowActions::Update_Buttons);
    connect(stack, &QUndoStack::canRedoChanged, this, &ReceiveRowActions::Update_Buttons);
    // The arguments of these signals are dropped; Update_Buttons reads the stack afresh, so an
    // extra call does no harm.
    connect(model_, &QAbstractItemModel::dataChanged, this, &ReceiveRowActions::Update_Buttons);
    connect(model_, &QAbstractItemModel::modelReset, this, &ReceiveRowActions::Update_Buttons);
    // After an undo or redo, the rows it reports become the selection.
    connect(undo_, &ReceiveUndo::Applied, this, &ReceiveRowActions::Select);
    Set_Lang();
    Follow_Language(dialog, [this] { Set_Lang(); });
    // Needed once by hand, because the stack signals only changes: with nothing to undo or redo
    // yet, both buttons start disabled.
    Update_Buttons();
}

void ReceiveRowActions::Set_Lang() {
    Btn_Undo->setText(Tx(st_, kTxUndoCaption)); // not the Cancel of the same window
    Btn_Undo->setToolTip(Tx(st_, kTxUndoTip));
    Btn_Redo->setText(Tx(st_, kTxRedo));
    Btn_Redo->setToolTip(Tx(st_, kTxRedoTip));
    Btn_CopyRows->setText(Tx(st_, kTxCopyRows));
    Btn_CopyRows->setToolTip(Tx(st_, kTxCopyRowsTip));
    Btn_PasteRows->setText(Tx(st_, kTxPasteRows));
    Btn_PasteRows->setToolTip(Tx(st_, kTxPasteRowsTip));
    Btn_MoveUp->setText(Tx(st_, kTxMoveUp));
    Btn_MoveUp->setToolTip(Tx(st_, kTxMoveUpTip));
    Btn_MoveDown->setText(Tx(st_, kTxMoveDown));
    Btn_MoveDown->setToolTip(Tx(st_, kTxMoveDownTip));
    for (QPushButton* b :
         {Btn_Undo, Btn_Redo, Btn_CopyRows, Btn_PasteRows, Btn_MoveUp, Btn_MoveDown})
        b->setMinimumWidth(std::max(kButtonMinWidth, b->sizeHint().width()));
}

// The dialog calls this after each load. Without the reset, Undo could step back into the table of
// an earlier showing.
void ReceiveRowActions::Loaded() {
    undo_->Reset();
    Update_Buttons();
}

void ReceiveRowActions::Update_Buttons() {
    Btn_Undo->setEnabled(undo_->Stack()->canUndo());
    Btn_Redo->setEnabled(undo_->Stack()->canRedo());
}

// Gives the first and last table row of the selection, both inclusive. Table rows start at 1, so 0
// can mean that none was found yet. Cells in rows 7, 4 and 5, in that order, give 7 to 7, then 4
// to 7, and stay there. Without a selection the current cell's row counts, and without a current
// cell row 1.
void ReceiveRowActions::Selected_Rows(int& first, int& last) const {
    first = last = 0;
    if (QItemSelectionModel* sel = view_->selectionModel())
        for (const QModelIndex& i : sel->selectedIndexes()) {
            const int r = ReceiveTableModel::Table_Row(i.row());
            first = first ? std::min(first, r) : r;
            last = std::max(last, r);
        }
    if (!first) {
        const QModelIndex current = view_->currentIndex();
        first = last = current.isValid() ? ReceiveTableModel::Table_Row(current.row()) : 1;
    }
}

QString ReceiveRowActions::Copy_Text() const {
    int first, last;
    Selected_Rows(first, last);
    std::vector<std::string> titles;
    // Starts at 1 to leave out the row number column: pasted rows are numbered by where they land.
    for (int c = 1; c <= kReceiveColumns; ++c)
        titles.push_back(st_.Text(kColumnTitleTexts[c]));
    std::string text = Delimited_Line(titles, '\t');
    for (const ReceiveRowCells& row : Receive_Rows(table_, first, last))
        text += Delimited_Line(row, '\t');
    return QStr(text);
}

void ReceiveRowActions::Copy() {
    // Puts a value still being typed into the table first, so that the copied text contains it.
    Commit_Open_Edit(view_, Btn_CopyRows);
    QApplication::clipboard()->setText(Copy_Text());
}

bool ReceiveRowActions::Paste() {
    return Paste_Text(QApplication::clipboard()->text());
}

// The whole text is read and checked before Insert_Rows runs, so one bad cell refuses the paste
// rather than leaving half of it in the table.
bool ReceiveRowActions::Paste_Text(const QString& text) {
    Commit_Open_Edit(view_, Btn_PasteRows);
    undo_->Record(); // what was typed before is a step of its own
    const DelimitedRead read = Read_Delimited(text.toStdString(), '\t', false);
    if (read.failure) {
        MessageBox::error(dialog_,
                          Tx(st_, kTxPasteRefused,
                             {QStr(Describe_Delimited_Failure(*read.failure, &st_.Texts))}));
        return false;
    }
    if (read.records.empty()) {
        MessageBox::information(dialog_, Tx(st_, kTxPasteEmpty));
        return false;
    }
    std::vector<std::string> titles;
    for (int c = 1; c <= kReceiveColumns; ++c)
        titles.push_back(st_.Text(kColumnTitleTexts[c]));
    // The check for empty records above must come first, because front() needs at least one. The
    // titles are built as in Copy_Text, so text copied here is recognised by its first line.
    const bool header = Is_Receive_Header(read.records.front(), titles);
    const ReceiveRowsRead rows =
        Receive_Rows_From_Records(read.records, header, kReceiveRows, titles);
    if (!rows.failures.empty()) {
        QStringList lines;
        for (const DelimitedFailure& f : rows.failures)
            lines << QStr(Describe_Delimited_Failure(f, &st_.Texts));
        // Keeps the message box to a readable height: 14 failures show as ten lines and an
        // ellipsis.
        if (lines.size() > 10) lines = lines.mid(0, 10) << QStringLiteral("\u2026");
        MessageBox::error(dialog_, Tx(st_, kTxPasteRefused, {lines.join('\n')}));
        return false;
    }
    // Reached when there were records but no rows among them, as when only the title line was
    // copied.
    if (rows.rows.empty()) {
        MessageBox::information(dialog_, Tx(st_, kTxPasteEmpty));
        return false;
    }
    int first, last;
    Selected_Rows(first, last);
    // The selection only sets the place: rows go in at its first row, and its last row is not
    // used.
    if (!Insert_Rows(table_, first, rows.rows)) {
        MessageBox::error(dialog_, Tx(st_, kTxPasteNoRoom,
                                      {QString::number(rows.rows.size()), QString::number(first)}));
        return false;
    }
    model_->Reload();
    undo_->Record();
    // The end is inclusive, hence the 1 taken off: 3 rows pasted at row 5 select rows 5 to 7.
    Select(first, first + static_cast<int>(rows.rows.size()) - 1);
    return true;
}

// Moves the selected block by delta rows, -1 for up and 1 for down. A move that Move_Rows refuses
// returns before the reload and leaves the selection alone.
bool ReceiveRowActions::Move(int delta) {
    Commit_Open_Edit(view_, delta < 0 ? Btn_MoveUp : Btn_MoveDown);
    undo_->Record();
    int first, last;
    Selected_Rows(first, last);
    if (!Move_Rows(table_, first, last, delta)) return false;
    model_->Reload();
    undo_->Record();
    // The selection travels with the block, so pressing the key again moves the same rows on: rows
    // 4 to 6 moved up are selected as 3 to 5.
    Select(first + delta, last + delta);
    return true;
}

// Selects the rows as one rectangle from the PGN column to the last column. Setting the current
// cell makes a selection of its own, so it has to come before the select call.
void ReceiveRowActions::Select(int first, int last) {
    const QModelIndex top = model_->index(ReceiveTableModel::Model_Row(first), kColPGN);
    const QModelIndex bottom = model_->index(ReceiveTableModel::Model_Row(last), kReceiveColumns);
    view_->setCurrentIndex(top);
    view_->selectionModel()->select(QItemSelection(top, bottom),
                                    QItemSelectionModel::ClearAndSelect);
    view_->scrollTo(top);
}

} // namespace cf::ui
