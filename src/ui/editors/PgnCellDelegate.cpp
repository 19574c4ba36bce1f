#include "ui/editors/PgnCellDelegate.h"
#include "ui/shared/WindowKit.h"

#include "core/catalog/PgnCatalog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyle>
#include <algorithm>

namespace cf::ui {

namespace {
constexpr int kNumberRole = Qt::UserRole + 1;     // the text that goes into the cell
constexpr int kNameRole = Qt::UserRole + 2;       // the name the line stands for
constexpr char kChoicesList[] = "cf_pgn_choices"; // marks the completer's list among the watched
} // namespace

PgnCellDelegate::PgnCellDelegate(const AppState& st, QObject* parent)
    : QStyledItemDelegate(parent), st_(st) {}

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
    completer_->setCompletionRole(kNumberRole);
    completer_->setMaxVisibleItems(12);
    // Seen before the completer's own filter: Enter or Tab while nothing in the list is chosen
    // go to the editor, which commits what was typed as any cell does.
    completer_->popup()->setProperty(kChoicesList, true);
    completer_->popup()->installEventFilter(const_cast<PgnCellDelegate*>(this));

    QPointer<QLineEdit> guard(editor);
    QPersistentModelIndex cell(index);
    QCompleter* completer = completer_;
    connect(editor, &QLineEdit::textEdited, this, [this, guard, completer](const QString& text) {
        if (!guard) return;
        Update_Choices(text);
        if (choices_->rowCount() > 0) {
            Show_Choices(guard);
            // Nothing is chosen until the user moves into the list: Enter keeps what was typed.
            completer->popup()->setCurrentIndex(QModelIndex());
        } else
            completer->popup()->hide();
    });
    connect(completer_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this, guard, cell](const QModelIndex& choice) {
                if (guard) const_cast<PgnCellDelegate*>(this)->Choose(guard, cell, choice);
            });
    connect(editor, &QObject::destroyed, this, [this, completer] {
        if (completer_ == completer) {
            completer_ = nullptr;
            choices_ = nullptr;
        }
    });
    return editor;
}

bool PgnCellDelegate::eventFilter(QObject* watched, QEvent* event) {
    // The list is no editor of the view: its events never reach the delegate's editor handling,
    // which would commit or close the list as if it were one. Escape goes to the completer, which
    // closes the list and leaves the cell's editor open.
    // Checked on the object, not its class: a list being destroyed is no longer a view.
    if (watched->property(kChoicesList).toBool()) {
        if (event->type() != QEvent::KeyPress || !completer_ || completer_->popup() != watched)
            return false;
        QAbstractItemView* popup = completer_->popup();
        auto* key = static_cast<QKeyEvent*>(event);
        const bool commitKey = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                               key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (commitKey && !popup->currentIndex().isValid()) {
            QWidget* editor = completer_->widget();
            popup->hide();
            if (editor) QCoreApplication::sendEvent(editor, event);
            return true;
        }
        return false;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

void PgnCellDelegate::Update_Choices(const QString& text) const {
    choices_->clear();
    const std::string query = text.trimmed().toStdString();
    if (query.empty()) return;
    for (const PgnMatch& m : Search_Pgns(query, kMaxChoices)) {
        // A PGN found by its number lists each of its names; one found by a name lists that name.
        auto names = m.info->Names();
        for (size_t i = 0; i < names.size(); ++i) {
            if (m.name >= 0 && static_cast<int>(i) != m.name) continue;
            const QString name = QString::fromUtf8(names[i]);
            auto* item =
                new QStandardItem(QStringLiteral("%1  %2  (%3)")
                                      .arg(QString::number(m.info->pgn), name,
                                           QStr(Framing_Text(m.info->framing, &st_.Texts))));
            item->setData(QString::number(m.info->pgn), kNumberRole);
            item->setData(name, kNameRole);
            item->setEditable(false);
            choices_->appendRow(item);
            if (choices_->rowCount() >= kMaxChoices) return;
        }
    }
}

void PgnCellDelegate::Show_Choices(QWidget* editor) const {
    QAbstractItemView* popup = completer_->popup();
    const QFontMetrics fm(popup->font());
    int text = 0;
    for (int r = 0; r < choices_->rowCount(); ++r)
        text = std::max(text, fm.horizontalAdvance(choices_->item(r)->text()));
    // The lines, their margins, the frame and a scroll bar.
    const int frame = 2 * popup->frameWidth();
    const int bar = popup->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, popup);
    int width = std::max(editor->width(), text + 4 * fm.averageCharWidth() + frame + bar);
    if (QScreen* screen = editor->screen())
        width = std::min(width, screen->availableGeometry().width());
    // The completer keeps the list within the screen, moving it left where it must.
    completer_->complete(QRect(0, 0, width, editor->height()));
}

void PgnCellDelegate::Choose(QLineEdit* editor, const QPersistentModelIndex& cell,
                             const QModelIndex& choice) {
    const QString number = choice.data(kNumberRole).toString();
    const QString name = choice.data(kNameRole).toString();
    if (number.isEmpty()) return;
    editor->setText(number);
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (cell.isValid()) emit Picked(cell, number.toUInt(), name);
}

} // namespace cf::ui
