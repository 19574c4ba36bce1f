/*
 * Shows the configurations in a sortable tree with a filter box, and lets the user open, rename,
 * duplicate or delete one. Fill_List reads the folder, rebuilds the rows, picks one and calls
 * Apply_Filter, which hides the rows that do not match and keeps the selection on a visible one.
 * ListBox1Click then copies the selected name to Name_Conf_, which the caller reads after OK.
 * Rename and Duplicate share one loop that asks for a name; Delete tries the trash first. A
 * successful operation ends in Fill_List, and stateChanged_ notes when a rename or delete changed
 * the project name or folder in the shared state.
 */
#include "ui/main/OpenConfDialog.h"

#include "core/workspace/Workspace.h"
#include "platform/Trash.h"
#include "ui/main/NewProjectDialog.h"
#include "ui/shared/Icons.h"
#include "ui/shared/Keyboard.h"
#include "ui/shared/MessageBox.h"
#include "ui/shared/WindowKit.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace cf::ui {

namespace {

// The order must match the header labels in Set_Lang. kColumnCount comes last so that it equals
// the number of columns.
enum OpenColumn { kName, kChanged, kDevice, kRows, kBuffer, kLastUpdate, kColumnCount };

// Holds the value a cell is sorted by, kept apart from its text, which may be translated or
// formatted.
constexpr int kSortRole = Qt::UserRole + 1;
// Set on the name column alone: the configuration's name, by which rows are found and identified.
constexpr int kNameRole = Qt::UserRole + 2;

// Sorts by the value behind each cell (times and numbers as numbers), not by the text shown.
class ConfItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // The tree calls this when sorting, so each column needs a kSortRole value of one type in all
    // its rows.
    bool operator<(const QTreeWidgetItem& other) const override {
        // An item that is not in a tree yet has no sort column and compares by the first one.
        const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QVariant a = data(c, kSortRole), b = other.data(c, kSortRole);
        // Numbers compare as numbers: 9 rows come before 10, where the texts would put "10" before
        // "9".
        if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong)
            return a.toLongLong() < b.toLongLong();
        return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive) < 0;
    }
};

} // namespace

// Set_Lang writes to the widgets and actions made here, so FormCreate, which starts following the
// language, comes after they exist. `trash` is kept as a plain pointer and is not deleted here; it
// must outlive the dialog, and null is allowed.
TFOpenConf::TFOpenConf(AppState& st, QWidget* parent, platform::Trash* trash)
    : OkCancelDialog("FOpenConf", st, parent, {}), trash_(trash) {
    E_Filter = new QLineEdit(this);
    E_Filter->setObjectName("E_Filter");
    E_Filter->setClearButtonEnabled(true);
    // Lets eventFilter take the arrow and page keys before the line edit does.
    E_Filter->installEventFilter(this);
    ListBox1 = new QTreeWidget(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setColumnCount(kColumnCount);
    ListBox1->setRootIsDecorated(false);
    ListBox1->setUniformRowHeights(true);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setSortingEnabled(true);
    ListBox1->sortByColumn(kName, Qt::AscendingOrder);
    ListBox1->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // No column stretches: a stretched last column shrinks below its title when the others are
    // wide, and its title is cut even when scrolled to.
    ListBox1->header()->setStretchLastSection(false);
    // With this policy the tree builds its context menu from its own actions, so adding them below
    // is enough.
    ListBox1->setContextMenuPolicy(Qt::ActionsContextMenu);
    ListBox1->installEventFilter(this);
    Label1->setBuddy(ListBox1);

    Build_Button_Strip([this](QWidget* strip) {
        Btn_Rename = Make_Button(strip, "Btn_Rename");
        Btn_Duplicate = Make_Button(strip, "Btn_Duplicate");
        Btn_Delete = Make_Button(strip, "Btn_Delete", Glyph::DeleteRow);
        return std::vector<QPushButton*>{Btn_Rename, Btn_Duplicate, Btn_Delete};
    });
    Btn_OK->setDefault(true);
    // An auto-default button takes over Enter while it has the focus; this keeps Cancel from doing
    // so.
    Btn_Cancel->setAutoDefault(false);

    A_Rename = new QAction(this);
    A_Duplicate = new QAction(this);
    A_Delete = new QAction(this);
    ListBox1->addActions({A_Rename, A_Duplicate, A_Delete});

    Lay_Out({E_Filter, ListBox1}, ListBox1);

    // A click on the row that is already current changes nothing, and a move by keyboard gives no
    // click, so both signals are needed to keep Name_Conf_ up to date.
    connect(ListBox1, &QTreeWidget::itemClicked, this, &TFOpenConf::ListBox1Click);
    connect(ListBox1, &QTreeWidget::currentItemChanged, this, &TFOpenConf::ListBox1Click);
    // The name is taken over before accept(), so that the caller reads the row that was
    // double-clicked.
    connect(ListBox1, &QTreeWidget::itemDoubleClicked, this, [this] {
        ListBox1Click();
        accept();
    });
    connect(E_Filter, &QLineEdit::textChanged, this, &TFOpenConf::Apply_Filter);
    connect(Btn_Rename, &QPushButton::clicked, this, &TFOpenConf::Btn_RenameClick);
    connect(Btn_Duplicate, &QPushButton::clicked, this, &TFOpenConf::Btn_DuplicateClick);
    connect(Btn_Delete, &QPushButton::clicked, this, &TFOpenConf::Btn_DeleteClick);
    // The context menu runs the same handlers as the buttons, so both ways behave alike.
    connect(A_Rename, &QAction::triggered, this, &TFOpenConf::Btn_RenameClick);
    connect(A_Duplicate, &QAction::triggered, this, &TFOpenConf::Btn_DuplicateClick);
    connect(A_Delete, &QAction::triggered, this, &TFOpenConf::Btn_DeleteClick);
    // OK needs no handler of its own, because Name_Conf_ already follows the selection.
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    FormCreate();
    Install_Keyboard(this);
}

// The title panel shows the software code already.
void TFOpenConf::FormCreate() {
    // Wide enough for the columns beside the names.
    resize(760, 351);
    Follow_Language_Texts();
}

// Also runs when the language changes while rows are present, so it has to refresh the rows as
// well as the fixed texts.
void TFOpenConf::Set_Lang() {
    Set_Dialog_Texts(
        {kTxOpenTitle, kTxOpenDescription, kTxOpenListLabel, kTxOpenOk, kTxOpenCancel});
    E_Filter->setPlaceholderText(Tx(st_, kTxConfFilterHint));
    E_Filter->setAccessibleName(Tx(st_, kTxConfFilterHint)); // it has no label of its own
    ListBox1->setHeaderLabels({Tx(st_, kTxConfColName), Tx(st_, kTxConfColChanged),
                               Tx(st_, kTxConfColDevice), Tx(st_, kTxConfColRows),
                               Tx(st_, kTxConfColBuffer), Tx(st_, kTxConfColLastUpdate)});
    Btn_Rename->setText(Tx(st_, kTxConfRename));
    Btn_Duplicate->setText(Tx(st_, kTxConfDuplicate));
    Btn_Delete->setText(Tx(st_, kTxConfDelete));
    A_Rename->setText(Tx(st_, kTxConfRename));
    A_Duplicate->setText(Tx(st_, kTxConfDuplicate));
    A_Delete->setText(Tx(st_, kTxConfDelete));
    for (QPushButton* b : {Btn_Rename, Btn_Duplicate, Btn_Delete})
        b->setMinimumWidth(std::max(90, b->sizeHint().width()));
    // The rows hold translated texts such as the device type, so they are built again with the
    // same selection. Selected_Name returns a copy, which stays valid while Fill_List deletes the
    // old rows.
    if (!infos_.empty()) Fill_List(Selected_Name());
}

void TFOpenConf::FormShow() {
    // The flag covers one showing; a change made in an earlier one must not be reported again.
    stateChanged_ = false;
    {
        // Clearing the box would run Apply_Filter on the rows of the last showing. Fill_List
        // filters the new rows itself, so the signal is held back.
        const QSignalBlocker block(E_Filter);
        E_Filter->clear();
    }
    Fill_List(Active_Configuration_Folder_Name(st_));
    E_Filter->setFocus();
}

// Rebuilds everything from the disk. `select` is the name to choose afterwards; when it is not
// found the first line is taken, and with no configurations the selection and Name_Conf_ end up
// empty.
void TFOpenConf::Fill_List(const std::string& select) {
    infos_ = List_Configurations(st_.ProjectsDir);
    // SL_ keeps the names in the order they were read, which is independent of the column the tree
    // is sorted by.
    SL_.clear();
    for (const ConfigurationInfo& c : infos_)
        SL_.push_back(c.name);
    const std::string active = Active_Configuration_Folder_Name(st_);

    // Holds until the function returns, so clearing and selecting do not call ListBox1Click on a
    // half-built list. The price is that Name_Conf_ has to be set by hand below.
    const QSignalBlocker block(ListBox1);
    ListBox1->clear();
    QFont bold = ListBox1->font();
    bold.setBold(true);
    for (const ConfigurationInfo& c : infos_) {
        auto* item = new ConfItem;
        const QString name = QStr(c.name);
        item->setText(kName, name);
        item->setData(kName, kSortRole, name);
        // Looked up instead of the cell text when a row has to be matched to a configuration.
        item->setData(kName, kNameRole, name);
        item->setText(kChanged, c.lastChanged ? QStr(Local_Time_Text(*c.lastChanged))
                                              : Tx(st_, kTxConfNoFiles));
        // A configuration without a change time gets -1, which puts it before the times from 0 up
        // in ascending order.
        item->setData(kChanged, kSortRole, static_cast<qlonglong>(c.lastChanged.value_or(-1)));
        const std::optional<int> typeText = Device_Type_Text(c.deviceType);
        // A device type that has no text is shown as its number, so the cell still tells
        // something.
        item->setText(kDevice, typeText ? Tx(st_, *typeText) : QString::number(c.deviceType));
        // Sorts by the type number, so the order stays the same in each language.
        item->setData(kDevice, kSortRole, static_cast<qlonglong>(c.deviceType));
        item->setText(kRows, QString::number(c.rows));
        item->setData(kRows, kSortRole, static_cast<qlonglong>(c.rows));
        item->setText(kBuffer, QString::number(c.bufferBytes));
        item->setData(kBuffer, kSortRole, static_cast<qlonglong>(c.bufferBytes));
        item->setText(kLastUpdate, c.lastUpdateAt.empty()
                                       ? Tx(st_, kTxConfNeverUpdated)
                                       : QStr(c.lastUpdateAt + "  " + c.lastUpdateResult));
        // The cell shows time and result, but only the time counts for sorting. It is a string, so
        // it is compared as text.
        item->setData(kLastUpdate, kSortRole, QStr(c.lastUpdateAt));
        for (int col : {kRows, kBuffer})
            item->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
        // Problems found while reading go one per line into the tooltip of each cell, so they show
        // wherever the pointer rests on the row.
        if (!c.problems.empty()) {
            QStringList lines;
            for (const std::string& p : c.problems)
                lines << QStr(p);
            for (int col = 0; col < kColumnCount; ++col)
                item->setToolTip(col, lines.join('\n'));
        }
        if (c.name == active) {
            for (int col = 0; col < kColumnCount; ++col) {
                item->setFont(col, bold);
                // The problems keep the tooltip when there are some; the bold font and the icon
                // still mark the active configuration.
                if (c.problems.empty()) item->setToolTip(col, Tx(st_, kTxConfActiveTip));
            }
            item->setIcon(kName, Glyph_Icon(Glyph::Ok));
        }
        // The tree takes ownership here. The sort values are set before this call because sorting
        // is switched on while rows are added.
        ListBox1->addTopLevelItem(item);
    }
    // The one asked for (ASCII case ignored), else the first line.
    QTreeWidgetItem* chosen = nullptr;
    // The result is an index into SL_, not a row of the tree: sorted by another column, the same
    // configuration may stand elsewhere. The name found there is therefore searched among the tree
    // items.
    const int row = Search_Open_Conf(SL_, select);
    if (row >= 0) {
        const QString wanted = QStr(SL_[static_cast<size_t>(row)]);
        for (int i = 0; i < ListBox1->topLevelItemCount() && !chosen; ++i)
            if (ListBox1->topLevelItem(i)->data(kName, kNameRole).toString() == wanted)
                chosen = ListBox1->topLevelItem(i);
    }
    // This is the top line in the present sort order, which need not be the first name in SL_.
    if (!chosen && ListBox1->topLevelItemCount() > 0) chosen = ListBox1->topLevelItem(0);
    ListBox1->setCurrentItem(chosen);
    Name_Conf_ = chosen ? chosen->data(kName, kNameRole).toString().toStdString() : std::string();
    // The filter text survives a rebuild. With "abc" typed and a configuration renamed to "xyz",
    // the new row is chosen above but hidden here, and the selection moves to the first row that
    // still matches.
    Apply_Filter();
}

// Compares with the name column only, ignoring case and the blanks around the text: " PUMP " shows
// "pump1". An empty filter shows all rows.
void TFOpenConf::Apply_Filter() {
    const QString filter = E_Filter->text().trimmed();
    QTreeWidgetItem* firstShown = nullptr;
    for (int i = 0; i < ListBox1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ListBox1->topLevelItem(i);
        const bool shown =
            filter.isEmpty() || item->text(kName).contains(filter, Qt::CaseInsensitive);
        item->setHidden(!shown);
        if (shown && !firstShown) firstShown = item;
    }
    // The selection stays on a line that can be seen.
    QTreeWidgetItem* current = ListBox1->currentItem();
    // Selected_Item counts a hidden row as no selection, so without this move the buttons would be
    // disabled although matching rows are on view. If no row matches, the current item becomes
    // null.
    if (!current || current->isHidden()) ListBox1->setCurrentItem(firstShown);
    if (!firstShown) ListBox1->setCurrentItem(nullptr);
    // Called directly, since setCurrentItem gives no signal when the row stays the same or while
    // Fill_List blocks the signals.
    ListBox1Click();
    Update_Buttons();
}

// A row that the filter hides does not count, so no operation can act on a configuration the user
// does not see.
QTreeWidgetItem* TFOpenConf::Selected_Item() const {
    QTreeWidgetItem* item = ListBox1->currentItem();
    return item && !item->isHidden() ? item : nullptr;
}

// An empty result means that nothing is selected; Rename, Duplicate and Delete then return at
// once.
std::string TFOpenConf::Selected_Name() const {
    QTreeWidgetItem* item = Selected_Item();
    return item ? item->data(kName, kNameRole).toString().toStdString() : std::string();
}

void TFOpenConf::ListBox1Click() {
    // An empty filter result leaves no choice; otherwise the line selected.
    if (QTreeWidgetItem* item = Selected_Item())
        Name_Conf_ = item->data(kName, kNameRole).toString().toStdString();
    else if (!E_Filter->text().trimmed().isEmpty() || SL_.empty())
        Name_Conf_.clear();
    Update_Buttons();
}

// Buttons and context menu actions are switched together, because they lead to the same handlers.
void TFOpenConf::Update_Buttons() {
    const bool any = Selected_Item() != nullptr;
    for (QPushButton* b : {Btn_Rename, Btn_Duplicate, Btn_Delete})
        b->setEnabled(any);
    for (QAction* a : {A_Rename, A_Duplicate, A_Delete})
        a->setEnabled(any);
}

// Sees the key presses of the filter box and the list before they do. Returning true keeps the key
// from the watched widget.
bool TFOpenConf::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == E_Filter) {
        // The list's moves from the filter box, so that typing and choosing go together.
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The list has this filter installed too, so the event comes back here with the list
            // as `watched`, matches neither Delete nor F2, and goes on to move the selection. The
            // focus stays in the filter box.
            QCoreApplication::sendEvent(ListBox1, event);
            return true;
        default:
            break;
        }
    } else if (watched == ListBox1) {
        // Delete counts without modifiers only, while F2 below is taken with any.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            Btn_DeleteClick();
            return true;
        }
        if (key->key() == Qt::Key_F2) {
            Btn_RenameClick();
            return true;
        }
        // Typing in the list goes on in the filter box.
        const QString text = key->text();
        // Enter gives a control character, which is not printable, and so still reaches the
        // dialog. Ctrl and Alt combinations are left out so that shortcuts keep working. A space
        // is printable and goes to the filter.
        if (!text.isEmpty() && text.at(0).isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            E_Filter->setFocus();
            // Inserts at the cursor and replaces selected text; the textChanged signal then runs
            // Apply_Filter.
            E_Filter->insert(text);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// `name` is both the text offered and the answer. It is left as it was on cancel, and may come
// back empty, since nothing is checked here.
bool TFOpenConf::Ask_Name(const QString& title, const QString& prompt, QString& name) {
    QInputDialog ask(this);
    ask.setObjectName("D_Name");
    ask.setWindowTitle(title);
    ask.setLabelText(prompt);
    ask.setTextValue(name);
    ask.setInputMode(QInputDialog::TextInput);
    if (ask.exec() != QDialog::Accepted) return false;
    name = ask.textValue();
    return true;
}

// A refused name is reported first, with the name asked for; the other messages concern the
// operation itself. A busy status must carry an error, because its description is appended to the
// message.
void TFOpenConf::Report(const std::string& name, const ManageStatus& r, const std::string& to) {
    if (r.nameText)
        MessageBox::error(this, Name_Error_Message(st_, *r.nameText, to));
    else if (r.busy)
        MessageBox::error(this, Tx(st_, kTxConfBusy, {QStr(name)}) + QLatin1Char('\n') +
                                    QStr(r.error->Describe()));
    else if (r.error)
        MessageBox::error(this, QStr(r.error->Describe()));
}

// `name` is passed by value and reused in each round, so after a refused name the box opens with
// what the user typed last.
void TFOpenConf::Ask_Name_Until_Taken(
    int title, int prompt, const std::string& from, QString name,
    const std::function<std::optional<ManageStatus>(const std::string&)>& apply) {
    for (;;) {
        if (!Ask_Name(Tx(st_, title), Tx(st_, prompt, {QStr(from)}), name)) return;
        const std::optional<ManageStatus> r = apply(name.toStdString());
        // No status means that `apply` found nothing to do; the dialog stays as it is.
        if (!r) return;
        if (r->Ok()) {
            Fill_List(name.toStdString());
            return;
        }
        Report(from, *r, name.toStdString());
        // Another name would not help against an error that is not about the name, so the loop
        // ends after the message.
        if (!r->nameText) return;
    }
}

void TFOpenConf::Btn_RenameClick() {
    const std::string from = Selected_Name();
    if (from.empty()) return;
    Ask_Name_Until_Taken(kTxConfRenameTitle, kTxConfRenamePrompt, from, QStr(from),
                         [&](const std::string& to) -> std::optional<ManageStatus> {
                             // Confirming the name unchanged is no rename. The comparison is
                             // exact, so going from "Pump" to "pump" is still passed on.
                             if (to == from) return std::nullopt;
                             // Renaming may change the project name or folder in st_. Comparing
                             // both before and after shows whether that happened, without knowing
                             // which configuration was active.
                             const std::string before = st_.ProjectName + '\n' + st_.ProjectDir;
                             const ManageStatus r = Rename_Configuration(st_, from, to);
                             if (r.Ok())
                                 stateChanged_ |= before != st_.ProjectName + '\n' + st_.ProjectDir;
                             return r;
                         });
}

void TFOpenConf::Btn_DuplicateClick() {
    const std::string from = Selected_Name();
    if (from.empty()) return;
    // The box opens with a proposed name, which the user may accept or change.
    Ask_Name_Until_Taken(kTxConfDuplicateTitle, kTxConfDuplicatePrompt, from,
                         QStr(Duplicate_Name_Proposal(st_, from)),
                         [&](const std::string& to) -> std::optional<ManageStatus> {
                             return Duplicate_Configuration(st_, from, to);
                         });
}

// Asks first, listing what would be lost, then tries the trash. If that fails it asks a second
// time before removing the folder for good.
void TFOpenConf::Btn_DeleteClick() {
    const std::string name = Selected_Name();
    if (name.empty()) return;
    const ConfigurationContents c = Configuration_Contents(st_, name);
    QStringList holds;
    for (const std::string& f : c.files)
        holds << QStr(f);
    // A count of zero adds no entry, so the question names only what is there.
    if (c.images) holds << Tx(st_, kTxConfHoldsImages, {QString::number(c.images)});
    if (c.historyEntries)
        holds << Tx(st_, kTxConfHoldsHistory, {QString::number(c.historyEntries)});
    if (holds.isEmpty()) holds << Tx(st_, kTxConfHoldsNothing);
    if (!MessageBox::question(
            this, Tx(st_, kTxConfDeleteQuestion, {QStr(name), holds.join(QStringLiteral(", "))})))
        return;

    // Taken before the first attempt, so that the comparison at the end covers whichever attempt
    // succeeds.
    const std::string before = st_.ProjectName + '\n' + st_.ProjectDir;
    std::string noTrash;
    // Delete_Configuration is handed the way to remove the folder. The callback returns nothing on
    // success; on failure it also leaves the reason in noTrash, which tells a failed move apart
    // from other refusals.
    ManageStatus r = Delete_Configuration(st_, name, [&](const std::string& folder) -> FileStatus {
        // Preset so that there is a reason to show when no trash object was given.
        std::string why = "no trash";
        if (trash_ && trash_->Move_To_Trash(folder, why)) return std::nullopt;
        noTrash = why;
        return FileError{folder, why, 0, 0};
    });
    if (!noTrash.empty()) {
        // No trash to take it back from: removed for good only when asked again.
        if (!MessageBox::question(this, Tx(st_, kTxConfNoTrash, {QStr(name), QStr(noTrash)})))
            return;
        // Replaces the failed first status, so the check below judges the second attempt.
        r = Delete_Configuration(st_, name, Remove_Folder_For_Good);
    }
    if (!r.Ok()) {
        Report(name, r);
        // Reads the folder again, so the list shows what is really there after the failure, with
        // the same name selected if it still exists.
        Fill_List(name);
        return;
    }
    stateChanged_ |= before != st_.ProjectName + '\n' + st_.ProjectDir;
    // The deleted name cannot be selected any more, so the active configuration is chosen, or the
    // first line if it is not listed.
    Fill_List(Active_Configuration_Folder_Name(st_));
}

} // namespace cf::ui
