#pragma once
// The editor of the receive grid's PGN cells: a line edit with a completer over the PGN catalog.
// Typing part of a name or of a number lists the matching PGNs, each line with the number, the
// whole name and the framing (the list is as wide as its longest line needs, however narrow the
// column); picking one puts its number in the cell and tells which entry, and which of its names,
// was picked.

#include "core/workspace/AppState.h"

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

class QCompleter;
class QLineEdit;
class QStandardItemModel;

namespace cf::ui {

class PgnCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The framing shown beside each name comes from the text table of `st`.
    explicit PgnCellDelegate(const AppState& st, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

    // The most entries the completer lists.
    static constexpr int kMaxChoices = 60;

    // The completer of the editor open now, or null (tests).
    QCompleter* Completer() const { return completer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A catalog entry was picked for the cell (the number is already in the model).
    void Picked(const QModelIndex& index, unsigned pgn, const QString& name);

private:
    void Update_Choices(const QString& text) const;
    // Opens the list under `editor`, wide enough for its longest line, within the screen.
    void Show_Choices(QWidget* editor) const;
    void Choose(QLineEdit* editor, const QPersistentModelIndex& cell, const QModelIndex& choice);

    const AppState& st_;
    mutable QCompleter* completer_ = nullptr;
    mutable QStandardItemModel* choices_ = nullptr;
};

} // namespace cf::ui
