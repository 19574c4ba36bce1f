/*
 * Runs the modal editor of the receive table: rows are read from RCobDef.xml into table_, worked
 * on through the grid, the row strip and the field panel, and written back on OK. A showing that
 * the program asked for goes through FormShow, which reloads table_ and keeps a copy and a file
 * fingerprint, used later to detect changes here and on disk. Bus log import and live listening
 * both end in Take_Bus, which updates devices_ and the audit, and then in Show_Learned_Rows when
 * the user accepted. Table rows count from 1 and model rows from 0, so Table_Row and Model_Row
 * convert wherever the two meet.
 */
#include "ui/editors/ReceiveFrameDialog.h"

#include "core/editors/ReceiveChecks.h"
#include "core/fs/FileKind.h"
#include "core/lang/TextTable.h"
#include "core/workspace/ParGenFile.h"
#include "ui/buslog/BusListenDialog.h"
#include "ui/buslog/BusLogImportDialog.h"
#include "ui/editors/EditorGuard.h"
#include "ui/editors/ReceiveCatalogAssist.h"
#include "ui/editors/ReceiveFieldPanel.h"
#include "ui/editors/ReceiveRowActions.h"
#include "ui/editors/ReceiveTableModel.h"
#include "ui/editors/ReceiveUndo.h"
#include "ui/editors/RowNumberHeader.h"
#include "ui/shared/Icons.h"
#include "ui/shared/Keyboard.h"
#include "ui/shared/LanguageSwitch.h"
#include "ui/shared/MessageBox.h"
#include "ui/shared/TitlePanel.h"
#include "ui/shared/WindowKit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace cf::ui {

namespace {

constexpr int kClientWidth = 984;
constexpr int kClientHeight = 337;
constexpr int kComfortableHeight = 640;
// Indexed by model column: entry 0 is the row number column, whose width also goes to the header,
// and the entries from 1 on are the data columns. The list has to grow together with
// kReceiveColumns, since an entry left out would be 0.
constexpr int kColumnWidths[kReceiveColumns + 1] = {40, 65, 95, 115, 75, 65, 66, 75, 75, 65, 225};
constexpr int kMnemonicWideWidth = 365; // while the on-request columns are hidden

} // namespace

// Builds the widgets once for the life of the dialog; the rows come later, with each FormShow. The
// grid, the button strip and the main layout have to exist before the three helpers near the end,
// which are handed them and add their own parts.
TFReceive_NMEA2000_Frame::TFReceive_NMEA2000_Frame(AppState& st, QWidget* parent)
    : QDialog(parent), st_(st) {
    setObjectName("TFReceive_NMEA2000_Frame");
    setWindowFlags(kDialogFlags | Qt::WindowMaximizeButtonHint);

    auto* title = new TitlePanel(st_, this);
    L_SW_Code = title->L_SW_Code;
    L_SW_Desc = title->L_SW_Desc;

    // The model works on table_ itself, so an edit in the grid is already in the table that OK
    // checks and saves.
    model_ = new ReceiveTableModel(table_, st_, this);
    sga = new QTableView(this);
    sga->setObjectName("sga");
    sga->setModel(model_);
    sga->verticalHeader()->setDefaultSectionSize(22);
    // One unbroken block at most can be selected, which suits the row actions: they treat
    // everything from the first to the last selected row as selected.
    sga->setSelectionMode(QAbstractItemView::ContiguousSelection);
    sga->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    sga->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    sga->horizontalHeader()->setHighlightSections(false);
    for (int c = 0; c <= kReceiveColumns; ++c)
        sga->setColumnWidth(c, kColumnWidths[c]);
    // The row numbers stay in sight while the grid scrolls sideways.
    Show_Row_Numbers_In_Header(sga, kColumnWidths[0]);

    Btn_OK = Make_Button(this, "Btn_OK", Glyph::Ok);
    Btn_Cancel = Make_Button(this, "Btn_Cancel", Glyph::Cancel);
    Btn_DelRow = Make_Button(this, "Btn_DelRow", Glyph::DeleteRow);
    Btn_InsRow = Make_Button(this, "Btn_InsRow", Glyph::InsertRow);
    Btn_ImportBusLog = Make_Button(this, "Btn_ImportBusLog", Glyph::Open);
    connect(Btn_OK, &QPushButton::clicked, this, &TFReceive_NMEA2000_Frame::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFReceive_NMEA2000_Frame::reject);
    connect(Btn_DelRow, &QPushButton::clicked, this, &TFReceive_NMEA2000_Frame::Btn_DelRowClick);
    connect(Btn_InsRow, &QPushButton::clicked, this, &TFReceive_NMEA2000_Frame::Btn_InsRowClick);
    connect(Btn_ImportBusLog, &QPushButton::clicked, this,
            &TFReceive_NMEA2000_Frame::Btn_ImportBusLogClick);
    Btn_ListenBus = Make_Button(this, "Btn_ListenBus", Glyph::Receive);
    connect(Btn_ListenBus, &QPushButton::clicked, this,
            &TFReceive_NMEA2000_Frame::Btn_ListenBusClick);

    // Starts hidden, because no moves are known before the first load; Update_Audit_Button decides
    // from then on.
    Btn_AuditFix = Make_Button(this, "Btn_AuditFix");
    Btn_AuditFix->setVisible(false);
    L_AuditStatus = Make_Label(this, "L_AuditStatus");
    connect(Btn_AuditFix, &QPushButton::clicked, this,
            &TFReceive_NMEA2000_Frame::Btn_AuditFixClick);
    // The model is given a pointer, not a copy, so after devices_ changes it has to be told
    // through Devices_Changed, as Take_Bus does.
    model_->Set_Devices(&devices_);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Btn_InsRow);
    buttons->addWidget(Btn_DelRow);
    buttons->addWidget(Btn_ImportBusLog);
    buttons->addWidget(Btn_ListenBus);
    buttons->addWidget(L_AuditStatus);
    buttons->addWidget(Btn_AuditFix);
    buttons->addStretch(1);
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(sga, 1);
    layout->addLayout(buttons);
    // The PGN catalog's status line, fill action, completer, buffer meter and warnings.
    new ReceiveCatalogAssist(table_, model_, sga, buttons, layout, this);
    // Undo and Redo, copy and paste of rows, moving rows: a strip above the grid.
    rowActions_ = new ReceiveRowActions(table_, model_, sga, st_, layout, 1, this);
    // The fields of the current row's PGN, below the grid and its status line.
    fieldPanel_ = new ReceiveFieldPanel(st_, model_, sga, this);
    // The position is asked from the layout because the row strip, inserted at index 1, has
    // already pushed the grid down. Adding 2 skips the grid and the item directly below it: a grid
    // at index 2 puts the panel at index 4.
    layout->insertWidget(layout->indexOf(sga) + 2, fieldPanel_, 1);
    // The grid and the panel both went in with stretch 1; now spare height is shared 2 to 1 in
    // favour of the grid.
    layout->setStretchFactor(sga, 2);

    // FormCreate (the title panel shows the software code already).
    resize(kClientWidth, kClientHeight);
    // Has to run before the width loop below, because a section's size hint depends on the column
    // title that is set here.
    Set_Lang();
    Follow_Language(this, [this] { Set_Lang(); });
    // No column title is cut: a column is at least as wide as its title.
    for (int c = 1; c <= kReceiveColumns; ++c)
        sga->setColumnWidth(
            c, std::max(sga->columnWidth(c), sga->horizontalHeader()->sectionSizeHint(c)));
    Install_Keyboard(this);
}

// Runs at construction and again on every language switch. The minimum widths are worked out anew
// each time, since a caption may be longer in the other language; Btn_AuditFix is not in that loop
// and gets its width in Update_Audit_Button.
void TFReceive_NMEA2000_Frame::Set_Lang() {
    setWindowTitle(Tx(st_, kTxRecvTitle));
    L_SW_Desc->setText(Tx(st_, kTxRecvDescription));
    Btn_OK->setText(Tx(st_, kTxRecvOk));
    Btn_Cancel->setText(Tx(st_, kTxRecvCancel));
    Btn_DelRow->setText(Tx(st_, kTxRecvDeleteRow));
    Btn_InsRow->setText(Tx(st_, kTxRecvInsertRow));
    Btn_ImportBusLog->setText(Tx(st_, kTxImportBusLog));
    Btn_ImportBusLog->setToolTip(Tx(st_, kTxImportBusLogTip));
    Btn_ListenBus->setText(Tx(st_, kTxListenBus));
    Btn_ListenBus->setToolTip(Tx(st_, kTxListenBusTip));
    Btn_AuditFix->setText(Tx(st_, kTxAuditFix));
    Btn_AuditFix->setToolTip(Tx(st_, kTxAuditFixTip));
    // A button keeps room for its whole caption, however full the strip gets.
    for (QPushButton* b :
         {Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_ImportBusLog, Btn_ListenBus})
        b->setMinimumWidth(std::max(kButtonMinWidth, b->sizeHint().width()));
    model_->Set_Titles();
    if (fieldPanel_) fieldPanel_->Set_Lang();
}

// Brings back the state of a fresh opening, whatever the previous showing left behind. Problems
// are only collected in loadProblems_ here, because the window is not visible yet; showEvent
// passes them on to Report_Load_Problems.
void TFReceive_NMEA2000_Frame::FormShow() {
    loadProblems_.clear();
    if (L_AuditStatus) L_AuditStatus->clear();

    // A missing parameter file silently means device type 0; only a file that exists but gives an
    // error adds a message.
    deviceType_ = 0;
    if (!File_Missing(st_.ParGenFile)) {
        FileStatus err;
        deviceType_ = Read_Device_Type(st_.ParGenFile, &err);
        if (err) loadProblems_ << QStr(err->Describe());
    }
    // Type 1 shows the on-request and time columns. Any other value hides both and gives the
    // mnemonic column 365 instead, which also replaces a width the user dragged at an earlier
    // showing.
    const bool onRequest = deviceType_ == 1;
    sga->setColumnHidden(kColOnRequest, !onRequest);
    sga->setColumnHidden(kColTime, !onRequest);
    sga->setColumnWidth(kColMnemonic, onRequest ? kColumnWidths[kColMnemonic] : kMnemonicWideWidth);

    // Loading clears every row first; a missing file leaves the table empty. The fingerprint is
    // taken before reading: a write in between makes OK ask, never pass unnoticed.
    shown_ = Take_Fingerprint(st_.RCobDefFile);
    for (const FileError& err : table_.Load(st_.RCobDefFile))
        loadProblems_ << QStr(err.Describe());
    // Taken straight after loading, before anything can edit the table. Is_Change compares the two
    // tables as they stand, so a value typed and then put back counts as no change.
    shownTable_ = table_;
    if (FileStatus err = devices_.Load(st_.ProjectDir)) loadProblems_ << QStr(err->Describe());
    // Moves are worked out from the table and the devices together, so both must be loaded by now.
    Update_Audit_Button();
    // table_ was filled without the model taking part, so the model has to reload before the first
    // cell is made current below.
    model_->Reload();
    importTicks_.clear();
    rowActions_->Loaded();
    sga->setCurrentIndex(model_->index(0, kColPGN));
    sga->scrollToTop();
    sga->setFocus(Qt::OtherFocusReason); // typing goes into the first cell at once
}

// Shows everything that went wrong in one load as a single message, one problem per line.
void TFReceive_NMEA2000_Frame::Report_Load_Problems() {
    if (loadProblems_.isEmpty()) return;
    const QString message = loadProblems_.join('\n');
    // Emptied before the box opens: a message box runs its own event loop, and a second call
    // during it then finds nothing left to report.
    loadProblems_.clear();
    MessageBox::error(this, message);
}

// A spontaneous show event comes from the window system, for instance when a minimised window is
// restored. It must not run FormShow, which would reload the file over edits not yet saved.
void TFReceive_NMEA2000_Frame::showEvent(QShowEvent* e) {
    if (!e->spontaneous()) {
        FormShow();
        // Created at the classic size, the grid above the field panel would show two rows: the
        // first showing grows the window to a height that shows both, as far as the screen
        // allows. Later showings keep the size the user left.
        if (!grown_) {
            grown_ = true;
            // With 1080 pixels available the target is min(640, 1016) = 640; with 600 it is
            // min(640, 536) = 536. The outer max means that a window already taller is left at its
            // height.
            if (QScreen* screen = this->screen())
                resize(width(),
                       std::max(height(), std::min(kComfortableHeight,
                                                   screen->availableGeometry().height() - 64)));
        }
        // Comes after the resize so that the window is centred at its final size. An empty
        // function stands for nothing to report.
        Centre_And_Report(
            this,
            loadProblems_.isEmpty() ? std::function<void()>() : [this] { Report_Load_Problems(); });
    }
    QDialog::showEvent(e);
    if (!e->spontaneous()) sga->setFocus(Qt::OtherFocusReason); // typing goes into the grid
}

int TFReceive_NMEA2000_Frame::Current_Row() const {
    const QModelIndex current = sga->currentIndex();
    return current.isValid() ? ReceiveTableModel::Table_Row(current.row()) : 1;
}

bool TFReceive_NMEA2000_Frame::Controllo_dati() {
    // The cf:: is needed: inside this class the plain name would find this method instead of the
    // check in the core.
    if (std::optional<ReceiveCheckFailure> f = cf::Controllo_dati(table_)) {
        MessageBox::error(this, QStr(Receive_Check_Message(st_, *f)));
        return false;
    }
    return true;
}

// Takes a table row, counted from 1. The current cell is set first because that makes a selection
// of its own, which the select call then replaces with the whole row.
void TFReceive_NMEA2000_Frame::Select_Row(int row) {
    const QModelIndex at = model_->index(ReceiveTableModel::Model_Row(row), kColPGN);
    sga->setCurrentIndex(at);
    sga->selectionModel()->select(at,
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    sga->scrollTo(at);
    sga->setFocus();
}

// Passes through its steps in a fixed order: commit the cell being typed, check the rows, ask
// about rows that would be dropped, ask about overwriting. A return at any of them keeps the
// dialog open.
void TFReceive_NMEA2000_Frame::Btn_OKClick() {
    Commit_Open_Edit(sga, Btn_OK);
    if (!Controllo_dati()) return;
    if (const std::vector<int> dropped = table_.Dropped_Rows(); !dropped.empty()) {
        // The used rows end just before the first empty PGN, so the next row is the empty one.
        // With rows 1 to 4 used and data in rows 6 and 7, the question names row 5 and counts 2
        // rows, and No selects row 6.
        const int emptyPgnRow = table_.Used_Rows() + 1;
        if (!MessageBox::question(
                this, dropped.size() == 1
                          ? Tx(st_, kTxDroppedOneRow, {QString::number(emptyPgnRow)})
                          : Tx(st_, kTxDroppedRows,
                               {QString::number(emptyPgnRow), QString::number(dropped.size())}))) {
            Select_Row(dropped.front());
            return;
        }
    }
    // The rows' devices follow the table, under the same hold of the lock; the table is saved
    // whatever becomes of them.
    FileStatus devicesError;
    // The function passed in does the writing. The devices are saved only after the table was, so
    // they do not get ahead of the rows on disk, and their error is kept apart so that it does not
    // count as a failed table save.
    if (!Write_Asking_Overwrite(this, st_, st_.RCobDefFile, shown_, [&] {
            FileStatus err = table_.Save(st_.RCobDefFile);
            if (!err) devicesError = devices_.Save(st_.ProjectDir, table_);
            return err;
        }))
        return;
    // The table is already written at this point, so a failure here is shown but the dialog still
    // closes.
    if (devicesError) MessageBox::error(this, QStr(devicesError->Describe()));
    accept();
}

void TFReceive_NMEA2000_Frame::Btn_DelRowClick() {
    // Read once, before the question opens, so that the row named in the question is the row
    // deleted.
    const int row = Current_Row();
    if (MessageBox::question(this, Tx(st_, kTextDeleteRowQuestion) + QString::number(row)))
        model_->Delete_Row(row);
    sga->setFocus(Qt::OtherFocusReason);
}

void TFReceive_NMEA2000_Frame::Btn_InsRowClick() {
    Commit_Open_Edit(sga, Btn_InsRow);
    if (!table_.Row_Has_Data(kReceiveRows) || MessageBox::question(this, Tx(st_, kTxPushOutRow250)))
        model_->Insert_Row(Current_Row());
    sga->setFocus(Qt::OtherFocusReason);
}

void TFReceive_NMEA2000_Frame::reject() {
    // Without the commit, a value still in the cell editor would not be in table_ yet, and
    // Is_Change would not count it.
    Commit_Open_Edit(sga, Btn_Cancel);
    if (!Confirm_Discard(this, st_, Is_Change())) return;
    QDialog::reject();
}

void TFReceive_NMEA2000_Frame::Btn_ImportBusLogClick() {
    const QString path = TFImport_Bus_Log::Pick_Log_File(this, st_);
    if (path.isEmpty()) return;
    // A cell still being edited is committed first, so the import sees the table as shown.
    Commit_Open_Edit(sga, Btn_ImportBusLog);
    TFImport_Bus_Log import(table_, st_, this);
    // One reading of the log gives the proposals and the field panel's latest values.
    LastPayloads seen = fieldPanel_->Payloads_For_Table();
    if (!import.Load(path, &seen)) return;
    fieldPanel_->Take_Payloads(seen); // whatever is added
    // Rows ticked at an earlier opening that did not add them are ticked again.
    import.Tick_Pairs(importTicks_);
    const int result = import.exec();
    // The audit is about the rows already in the table too, so the devices and the summary are
    // used even when the import was closed without adding; only the list of added rows is empty
    // then.
    Take_Bus(import.Devices(), import.Summary(),
             result == QDialog::Accepted ? import.Add_Result().added : std::vector<LearnAdded>{});
    if (result == QDialog::Accepted) {
        importTicks_.clear();
        Show_Learned_Rows(import.Add_Result().added);
        return;
    }
    importTicks_ = import.Ticked_Pairs();
    // The failure is tested besides the result code because Go_To_Cell is given the dereferenced
    // value.
    if (result == TFImport_Bus_Log::kGoToCell && import.Table_Failure())
        Go_To_Cell(*import.Table_Failure());
    else
        sga->setFocus(Qt::OtherFocusReason);
}

void TFReceive_NMEA2000_Frame::Go_To_Cell(const ReceiveCheckFailure& f) {
    int column = Check_Failure_Column(f);
    if (sga->isColumnHidden(column)) column = kColPGN;
    const QModelIndex at = model_->index(ReceiveTableModel::Model_Row(f.row), column);
    sga->setCurrentIndex(at);
    sga->selectionModel()->select(at, QItemSelectionModel::ClearAndSelect);
    sga->scrollTo(at);
    sga->setFocus(Qt::OtherFocusReason);
}

void TFReceive_NMEA2000_Frame::Btn_ListenBusClick() {
    Commit_Open_Edit(sga, Btn_ListenBus);
    TFListen_Bus listen(table_, st_, this);
    // The field panel shows the values as they are heard, the grid the audit's findings.
    listen.Set_Live_Payloads([this, &listen](const LastPayloads& heard) {
        fieldPanel_->Payloads().Merge(heard);
        // The empty list says that no rows were added: while listening goes on, this only brings
        // the audit up to date.
        if (const BusCapture* c = listen.Capture()) Take_Bus(&c->Devices(), c->Summary(), {});
        // Take_Bus refreshes the panel as well, but it is skipped when there is no capture, and
        // the merged values still have to appear.
        fieldPanel_->Refresh();
    });
    const int result = listen.exec();
    // The capture is taken over once more after closing, this time with the rows added, which the
    // live updates could not pass on.
    if (listen.Capture()) {
        fieldPanel_->Payloads().Merge(listen.Capture()->Payloads());
        Take_Bus(&listen.Capture()->Devices(), listen.Capture()->Summary(),
                 result == QDialog::Accepted ? listen.Add_Result().added
                                             : std::vector<LearnAdded>{});
        fieldPanel_->Refresh();
    }
    if (result == TFImport_Bus_Log::kGoToCell && listen.Table_Failure())
        Go_To_Cell(*listen.Table_Failure());
    else if (result == QDialog::Accepted)
        Show_Learned_Rows(listen.Add_Result().added);
    else
        sga->setFocus(Qt::OtherFocusReason);
}

// The rows went into table_ directly, so the model is reloaded before any index is made. The list
// need not be in row order: additions at rows 12, 5 and 9 make row 5 current. The early return for
// an empty list also keeps min_element from giving end(), which must not be dereferenced.
void TFReceive_NMEA2000_Frame::Show_Learned_Rows(const std::vector<LearnAdded>& added) {
    model_->Reload();
    if (added.empty()) {
        sga->setFocus(Qt::OtherFocusReason);
        return;
    }
    const auto first =
        std::min_element(added.begin(), added.end(),
                         [](const LearnAdded& a, const LearnAdded& b) { return a.row < b.row; });
    const QModelIndex at = model_->index(ReceiveTableModel::Model_Row(first->row), kColPGN);
    sga->setCurrentIndex(at);
    sga->scrollTo(at);
    sga->setFocus(Qt::OtherFocusReason); // the keys go to the first added row, not the button
}

// Does nothing without a scan, which leaves earlier findings as they are. The devices of the added
// rows are remembered before the audit, so that it runs with them in place.
void TFReceive_NMEA2000_Frame::Take_Bus(const BusDeviceScan* scan, const BusLogSummary& summary,
                                        const std::vector<LearnAdded>& added) {
    if (!scan) return;
    std::vector<int> rows;
    for (const LearnAdded& a : added)
        rows.push_back(a.row);
    devices_.Remember(table_, rows, *scan);
    ParGenSettings settings; // a file that cannot be read leaves the default time-out
    (void)Read_ParGen(st_.ParGenFile, settings);
    devices_.Audit(table_, *scan, summary, settings.TimeOut_Data, &st_.Texts);
    // Findings gives a pointer, and the comparison adds 1 or 0, so a row counts once however many
    // findings it has. Rows after the used ones are not looked at, and a count of 0 clears the
    // status text.
    int rowsWithFindings = 0;
    for (int r = 1; r <= table_.Used_Rows(); ++r)
        rowsWithFindings += devices_.Findings(table_, r) != nullptr;
    L_AuditStatus->setText(rowsWithFindings == 0 ? QString()
                                                 : Plural(st_, rowsWithFindings,
                                                          kTxAuditFindingsOne, kTxAuditFindings));
    model_->Devices_Changed();
    fieldPanel_->Refresh();
    Update_Audit_Button();
}

// Called after a load, an audit and a fix; each time Moves is asked again for the table as it is
// now.
void TFReceive_NMEA2000_Frame::Update_Audit_Button() {
    Btn_AuditFix->setVisible(!devices_.Moves(table_).empty());
    Btn_AuditFix->setMinimumWidth(std::max(kButtonMinWidth, Btn_AuditFix->sizeHint().width()));
}

void TFReceive_NMEA2000_Frame::Btn_AuditFixClick() {
    Commit_Open_Edit(sga, Btn_AuditFix);
    // Kept in a list of its own before Follow_Moves and the edits below change what Moves is
    // worked out from. The loop, the count in the status text and the final selection all use this
    // list.
    const std::vector<std::pair<int, int>> moves = devices_.Moves(table_);
    if (moves.empty()) return;
    devices_.Follow_Moves(table_);
    // Each pair is a table row and its new address: {3, 35} writes 35 into the source address cell
    // of row 3. Going through setData with EditRole takes the same way into the model as typing.
    for (const auto& [row, to] : moves)
        model_->setData(model_->index(ReceiveTableModel::Model_Row(row), kColSourceAddress),
                        QString::number(to), Qt::EditRole);
    rowActions_->Undo()->Record(); // the rows changed as one step
    L_AuditStatus->setText(Plural(st_, moves.size(), kTxAuditFixedOne, kTxAuditFixed));
    Update_Audit_Button();
    Select_Row(moves.front().first);
}

} // namespace cf::ui
