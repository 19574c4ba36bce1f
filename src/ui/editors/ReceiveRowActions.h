#pragma once
// What the receive editor does with whole rows besides inserting and deleting them: Undo and
// Redo of every change, Copy and Paste as tab-separated text (the clipboard format of
// spreadsheets, with a header line of the column titles), and moving the selected rows up and
// down. Its buttons sit in a strip above the grid; the keys are those of every editor: Ctrl+Z,
// Ctrl+Y or Ctrl+Shift+Z, Ctrl+C, Ctrl+V, Alt+Up and Alt+Down.

#include "core/editors/ReceiveTable.h"
#include "core/workspace/AppState.h"

#include <QObject>
#include <QString>

class QBoxLayout;
class QPushButton;
class QTableView;
class QWidget;

namespace cf::ui {

class ReceiveTableModel;
class ReceiveUndo;

class ReceiveRowActions : public QObject {
    Q_OBJECT
public:
    // Puts its strip into `main` at `index` (above the grid) and its keys on `dialog`.
    ReceiveRowActions(ReceiveTable& table, ReceiveTableModel* model, QTableView* view,
                      const AppState& st, QBoxLayout* main, int index, QWidget* dialog);

    // The table was loaded: nothing to undo.
    void Loaded();
    ReceiveUndo* Undo() const { return undo_; }

    // The selected rows (the rows of the selected cells, else the current row), first and last.
    void Selected_Rows(int& first, int& last) const;
    // The text Copy puts on the clipboard: the title line, then the rows, tab-separated.
    QString Copy_Text() const;
    void Copy();
    // Pastes the clipboard's text at the first selected row; false when refused (with its
    // message) or there was nothing to paste.
    bool Paste();
    bool Paste_Text(const QString& text);
    // Moves the selected rows by one; false when they are already at that end.
    bool Move(int delta);
    void Set_Lang();

private:
    void Select(int first, int last);
    void Update_Buttons();

    ReceiveTable& table_;
    ReceiveTableModel* model_;
    QTableView* view_;
    const AppState& st_;
    QWidget* dialog_;
    ReceiveUndo* undo_;
    QPushButton* Btn_Undo;
    QPushButton* Btn_Redo;
    QPushButton* Btn_CopyRows;
    QPushButton* Btn_PasteRows;
    QPushButton* Btn_MoveUp;
    QPushButton* Btn_MoveDown;
};

} // namespace cf::ui
