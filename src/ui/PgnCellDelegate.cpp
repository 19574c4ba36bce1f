/*
 * Offers PGNs from the catalog in a popup while a table cell is edited, and puts the chosen number
 * into the cell. createEditor ties a line edit to a completer whose lines Update_Choices refills
 * after each edit by the user. Picking a line runs Choose, which commits the number, closes the
 * editor and reports the pick. The model and completer members point at the newest editor's
 * objects, which that editor owns.
 */
#include "ui/PgnCellDelegate.h"

#include "core/catalog/PgnCatalog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QPointer>
#include <QStandardItemModel>

namespace cf::ui {

namespace {
constexpr int kNumberRole = Qt::UserRole + 1; // the text that goes into the cell
constexpr int kNameRole = Qt::UserRole + 2;   // the name the line stands for
} // namespace

PgnCellDelegate::PgnCellDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* PgnCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    auto* editor =
        qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
    if (!editor) return nullptr;
    editor->setObjectName("E_PGN_Cell");

    // One completer per editor, gone with it. It is not attached with setCompleter: the choices
    // come from the catalog's search, so the line edit must not filter them again.
    choices_ = new QStandardItemModel(editor);
    completer_ = new QCompleter(choices_, editor);
    completer_->setObjectName("PgnCompleter");
    completer_->setWidget(editor);
    completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    // The completion text is the bare number, while the popup shows the longer line with number
    // and name.
    completer_->setCompletionRole(kNumberRole);
    completer_->setMaxVisibleItems(12);

    // The guard turns null when the view deletes the editor, and the persistent index follows its
    // cell when rows move, so a late signal reaches neither a dead widget nor the wrong row.
    QPointer<QLineEdit> guard(editor);
    QPersistentModelIndex cell(index);
    QCompleter* completer = completer_;
    // textEdited is sent for the user's own edits and not for setText, so neither loading the
    // cell's value nor Choose opens the popup.
    connect(editor, &QLineEdit::textEdited, this, [this, guard, completer](const QString& text) {
        if (!guard) return;
        Update_Choices(text);
        if (choices_->rowCount() > 0)
            completer->complete();
        else
            completer->popup()->hide();
    });
    connect(completer_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this, guard, cell](const QModelIndex& choice) {
                if (guard) const_cast<PgnCellDelegate*>(this)->Choose(guard, cell, choice);
            });
    // The next editor may exist before the old one is destroyed; the comparison keeps the old
    // one's end from clearing the new one's pointers.
    connect(editor, &QObject::destroyed, this, [this, completer] {
        if (completer_ == completer) {
            completer_ = nullptr;
            choices_ = nullptr;
        }
    });
    return editor;
}

void PgnCellDelegate::Update_Choices(const QString& text) const {
    choices_->clear();
    const std::string query = text.trimmed().toStdString();
    if (query.empty()) return;
    for (const PgnMatch& m : Search_Pgns(query, kMaxChoices)) {
        // A PGN found by its number lists each of its names; one found by a name lists that name.
        auto names = m.info->names();
        for (size_t i = 0; i < names.size(); ++i) {
            // A negative m.name lets each name through; with m.name 1 and three names, only
            // names[1] passes.
            if (m.name >= 0 && static_cast<int>(i) != m.name) continue;
            const QString name = QString::fromUtf8(names[i]);
            auto* item = new QStandardItem(QStringLiteral("%1  %2").arg(m.info->pgn).arg(name));
            item->setData(QString::number(m.info->pgn), kNumberRole);
            item->setData(name, kNameRole);
            item->setEditable(false);
            choices_->appendRow(item);
            // The search limit counts matches, but one match can add several lines, so the lines
            // are capped as well.
            if (choices_->rowCount() >= kMaxChoices) return;
        }
    }
}

void PgnCellDelegate::Choose(QLineEdit* editor, const QPersistentModelIndex& cell,
                             const QModelIndex& choice) {
    const QString number = choice.data(kNumberRole).toString();
    const QString name = choice.data(kNameRole).toString();
    if (number.isEmpty()) return;
    // The view reads the editor on commitData, so the text is set before it and the editor closed
    // after it. Picked comes last, once the number has been handed over; committing can change the
    // model, hence the check of the cell.
    editor->setText(number);
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (cell.isValid()) emit Picked(cell, number.toUInt(), name);
}

} // namespace cf::ui
