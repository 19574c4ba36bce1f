/*
 * Shows what a bus log holds as a list of PGN and source pairs, and turns the ticked pairs into
 * rows of the receive table. Load reads the log in a worker and passes the result to Show_Summary,
 * which rebuilds the proposals and resets the model that keeps the ticks. Ticks and resets run
 * Update_Total, which checks the table and decides whether rows may be added. Moving the current
 * row runs Refresh_Values, which decodes the latest payload of that pair. The model, the device
 * list and the values pane all index or search the same proposals_, so ticks and selection are
 * carried over a rebuild by pair, not by row number.
 */
#include "ui/buslog/BusLogImportDialog.h"

#include "core/buslog/LearnSelection.h"
#include "core/buslog/LearnTexts.h"
#include "core/catalog/PgnCatalog.h"
#include "core/editors/ReceiveChecks.h"
#include "ui/editors/DataMapTexts.h"
#include "ui/shared/FileDialogs.h"
#include "ui/shared/Icons.h"
#include "ui/shared/Keyboard.h"
#include "ui/shared/MessageBox.h"
#include "ui/shared/WindowKit.h"
#include "ui/shared/WorkApart.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace cf::ui {

namespace {

constexpr std::size_t kSkippedLinesShown = 5; // line numbers named per kind in the summary line
// In pixels. After a fitted load the catalog and mnemonic columns may exceed it; while a capture
// runs the cap holds for every column that grows.
constexpr int kMaxColumnWidth = 280;

// "11-bit identifier 3 (lines 5, 9, 12)", naming at most `shown` line numbers.
QString Skip_Kind_Text(const AppState& st, LogSkip kind, const SkippedLines& sk,
                       std::size_t shown) {
    QStringList lines;
    // Two limits apply: how many line numbers were kept while reading, and how many the caller
    // wants named.
    const std::size_t n = std::min(sk.firstLines.size(), shown);
    for (std::size_t i = 0; i < n; ++i)
        lines << QString::number(sk.firstLines[i]);
    // The dots tell that more lines were skipped than are named: with a count of 12 and 5 numbers
    // shown, the text ends in "...".
    if (sk.count > n) lines << QStringLiteral("...");
    return Tx(st, kTxLogSkipKind,
              {QStr(Log_Skip_Text(kind, &st.Texts)), QString::number(sk.count),
               Tx(st, sk.count == 1 ? kTxLogSkipLine : kTxLogSkipLines,
                  {lines.join(QStringLiteral(", "))})});
}

// "12 lines skipped: 11-bit identifier 3 (lines 5, 9, 12), not a CAN frame line 9 (...)".
QString Skipped_Text(const AppState& st, const BusLogSummary& s, std::size_t shown) {
    // With nothing skipped the text is empty, which Show_Summary tests to leave the line out of
    // the summary.
    const uint64_t total = s.Skipped_Count();
    if (total == 0) return {};
    QStringList kinds;
    // The index doubles as the LogSkip value, so the kinds must stay numbered from 0 without gaps.
    for (int k = 0; k < kLogSkipKinds; ++k)
        if (s.skipped[k].count) kinds << Skip_Kind_Text(st, LogSkip(k), s.skipped[k], shown);
    return Tx(st, kTxLogSkipped,
              {Plural(st, total, kTxLogOneLine, kTxLogLines), kinds.join(QStringLiteral(", "))});
}

// "Product Information: fast packet, 134 bytes", or "not in the catalog".
QString Catalog_Text(const AppState& st, const PgnInfo* info) {
    // A null info is a PGN the catalog lacks. The shape text covers that case by itself, and the
    // title is read only when there is an entry.
    const QString shape = QStr(Catalog_Shape_Text(info, &st.Texts));
    return info ? QStr(Pgn_Title(*info)) + QStringLiteral(": ") + shape : shape;
}

// MultiFrame is looked at first, so a row with both checks set is shown as TP; a row with neither
// counts as a single frame.
QString Framing_Cell(const AppState& st, const ReceiveEntry& row) {
    if (Is_Check_Set(row.MultiFrame)) return Tx(st, kTxLogFramingTP);
    if (Is_Check_Set(row.FastPacket)) return Tx(st, kTxLogFramingFP);
    return Tx(st, kTxLogFramingSingle);
}

// Names a pair as PGN and source address, for the values pane, the tooltips and the messages about
// rows left out.
QString Pair_Text(const AppState& st, const LearnProposal& p) {
    return Tx(st, kTxLogPair, {QString::number(p.seen.pgn), QString::number(p.seen.source)});
}

} // namespace

// The proposals as a list with a check box per row; the dialog owns the proposals.
class BusLogProposalModel : public QAbstractTableModel {
public:
    // Both arguments are kept by reference, so the model sees a new list of proposals as soon as
    // the dialog assigns one, and Reset has to follow.
    BusLogProposalModel(const std::vector<LearnProposal>& proposals, const AppState& st,
                        QObject* parent)
        : QAbstractTableModel(parent), proposals_(proposals), st_(st) {}

    // Must run after each change of the proposals: it brings ticked_ to the same length, which
    // Set_Ticked relies on when it indexes. All ticks are lost here, so Show_Summary collects the
    // ticked pairs before and ticks them again after.
    void Reset() {
        beginResetModel();
        ticked_.assign(proposals_.size(), false);
        endResetModel();
    }
    // An index past the end counts as not ticked, so callers need no range check.
    bool Ticked(std::size_t i) const { return i < ticked_.size() && ticked_[i]; }
    // The proposals ticked, in the list's order.
    std::vector<std::size_t> Ticked_Rows() const {
        std::vector<std::size_t> rows;
        for (std::size_t i = 0; i < ticked_.size(); ++i)
            if (ticked_[i]) rows.push_back(i);
        return rows;
    }
    // inTableRow is 0 for a pair the receive table does not hold yet, otherwise the number of its
    // row. A pair already in the table cannot be ticked, which keeps it from being added twice.
    bool Tickable(std::size_t i) const {
        return i < proposals_.size() && proposals_[i].inTableRow == 0;
    }
    // Returns whether the row can be ticked, not whether anything changed: ticking a ticked row
    // gives true too. The signal goes out only on a real change, and it is what makes the dialog
    // count the total again.
    bool Set_Ticked(std::size_t i, bool on) {
        if (!Tickable(i)) return false;
        if (ticked_[i] != on) {
            ticked_[i] = on;
            const QModelIndex at = index(int(i), TFImport_Bus_Log::kColAdd);
            emit dataChanged(at, at, {Qt::CheckStateRole});
        }
        return true;
    }

    // The list is flat: a valid parent is a cell, and cells have no children.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(proposals_.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : TFImport_Bus_Log::kColumnCount;
    }

    // Rows already in the table stay enabled and selectable, so their values can still be looked
    // at; they only lack the check box.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.column() == TFImport_Bus_Log::kColAdd && Tickable(std::size_t(index.row())))
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    // The view comes here when a check box is clicked. Other columns and roles are refused, as
    // nothing else in the list can be edited.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || index.column() != TFImport_Bus_Log::kColAdd ||
            role != Qt::CheckStateRole)
            return false;
        return Set_Ticked(std::size_t(index.row()), value.toInt() == Qt::Checked);
    }

    // The roles that apply to whole rows or several columns are answered first, then the check box
    // column, and what is left below is plain display text.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || std::size_t(index.row()) >= proposals_.size()) return {};
        const LearnProposal& p = proposals_[std::size_t(index.row())];
        const int col = index.column();
        if (role == Qt::ForegroundRole) {
            // Grey for a pair already in the table wins over the warning colour of the mark
            // column.
            if (p.inTableRow)
                return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
            if (col == TFImport_Bus_Log::kColMark && p.marks) return QColor(0xB0, 0x50, 0x00);
            return {};
        }
        if (role == Qt::ToolTipRole) return Tool_Tip(p, col);
        if (role == Qt::TextAlignmentRole) {
            switch (col) {
            case TFImport_Bus_Log::kColPgn:
            case TFImport_Bus_Log::kColSource:
            case TFImport_Bus_Log::kColRate:
            case TFImport_Bus_Log::kColFrames:
            case TFImport_Bus_Log::kColStartByte:
            case TFImport_Bus_Log::kColNumBytes:
                return int(Qt::AlignRight | Qt::AlignVCenter);
            default:
                return {};
            }
        }
        if (col == TFImport_Bus_Log::kColAdd) {
            // Instead of a check box the cell names the table row that holds the pair. The empty
            // answer for the check state role is what keeps the view from drawing a box.
            if (p.inTableRow)
                return role == Qt::DisplayRole
                           ? QVariant(Tx(st_, kTxLogInRow, {QString::number(p.inTableRow)}))
                           : QVariant();
            if (role == Qt::CheckStateRole)
                return Ticked(std::size_t(index.row())) ? Qt::Checked : Qt::Unchecked;
            return {};
        }
        // The icon stands beside the text of the same cell, which is the note or, without one,
        // "!".
        if (col == TFImport_Bus_Log::kColMark && role == Qt::DecorationRole && p.marks)
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        if (role != Qt::DisplayRole) return {};
        switch (col) {
        case TFImport_Bus_Log::kColPgn:
            return QString::number(p.seen.pgn);
        case TFImport_Bus_Log::kColSource:
            return QString::number(p.seen.source);
        case TFImport_Bus_Log::kColRate:
            return QStr(Rate_Text(p.seen.Rate()));
        case TFImport_Bus_Log::kColFrames:
            return QString::number(p.seen.frames);
        case TFImport_Bus_Log::kColBus:
            return QStr(Bus_Shape_Text(p.seen, &st_.Texts));
        case TFImport_Bus_Log::kColCatalog:
            return Catalog_Text(st_, p.catalog);
        case TFImport_Bus_Log::kColMark:
            // An unmarked proposal shows nothing here, even if it carries a note; the tooltip goes
            // by the note alone.
            if (!p.marks) return {};
            return p.note.empty() ? QStringLiteral("!") : QStr(p.note);
        case TFImport_Bus_Log::kColFraming:
            return Framing_Cell(st_, p.row);
        case TFImport_Bus_Log::kColStartByte:
            return QStr(p.row.StartByte);
        case TFImport_Bus_Log::kColNumBytes:
            return QStr(p.row.NByte);
        case TFImport_Bus_Log::kColMnemonic:
            return QStr(p.row.Mnemonic);
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal) return {};
        // Titles and tooltips are consecutive entries of the text table, one per column.
        static_assert(kTxLogColMnemonic - kTxLogColAdd + 1 == TFImport_Bus_Log::kColumnCount);
        // The checks compare the number of entries only. Their order must follow the column
        // constants by hand, because the section number is added to the first entry to find the
        // text.
        static_assert(kTxLogTipMnemonic - kTxLogTipAdd + 1 == TFImport_Bus_Log::kColumnCount);
        if (section < 0 || section >= TFImport_Bus_Log::kColumnCount) return {};
        if (role == Qt::DisplayRole) return Tx(st_, kTxLogColAdd + section);
        if (role == Qt::ToolTipRole) return Tx(st_, kTxLogTipAdd + section);
        return {};
    }

private:
    QVariant Tool_Tip(const LearnProposal& p, int col) const {
        // For a pair already in the table this one tip replaces those of the columns, whichever
        // cell the mouse is over.
        if (p.inTableRow)
            return Tx(st_, kTxLogPairInTable, {Pair_Text(st_, p), QString::number(p.inTableRow)});
        switch (col) {
        case TFImport_Bus_Log::kColPgn:
            return p.seen.addressed ? Tx(st_, kTxLogAddressed, {QStr(Pgn_Hex(p.seen.pgn))})
                                    : QStr(Pgn_Hex(p.seen.pgn));
        case TFImport_Bus_Log::kColSource:
            return Tx(st_, kTxLogPriority, {QString::number(p.seen.priority)});
        case TFImport_Bus_Log::kColRate:
        case TFImport_Bus_Log::kColFrames:
            return Tx(st_, kTxLogMessagesInFrames,
                      {Plural(st_, p.seen.messages, kTxLogOneMessage, kTxLogMessages),
                       Plural(st_, p.seen.frames, kTxLogOneFrame, kTxLogFrames)});
        case TFImport_Bus_Log::kColCatalog:
            // Without a catalog entry there is no tooltip, since the cell itself already says so.
            return p.catalog
                       ? QStr(Pgn_Title(*p.catalog) + ": " + Pgn_Summary(*p.catalog, &st_.Texts))
                       : QVariant();
        case TFImport_Bus_Log::kColMark:
            return p.note.empty() ? QVariant() : QStr(p.note);
        case TFImport_Bus_Log::kColFraming:
            return Tx(st_, kTxLogFramingTip, {QStr(p.row.MultiFrame), QStr(p.row.FastPacket)});
        default:
            return {};
        }
    }

    const std::vector<LearnProposal>& proposals_;
    const AppState& st_;
    // One flag per proposal, at the same index; Reset is what keeps the two in step.
    std::vector<bool> ticked_;
};

// A replaceable function object rather than a method, so the file dialog can be swapped for
// something that returns a path without asking.
std::function<QString(QWidget*, const AppState&)> TFImport_Bus_Log::Pick_Log_File =
    [](QWidget* parent, const AppState& st) {
        // The next pick starts where the last one ended, for this run; the first where the
        // sample logs shipped with the program are.
        static QString lastFolder = Sample_Logs_Folder();
        const QString path = QFileDialog::getOpenFileName(parent, Tx(st, kTxLogTitle), lastFolder,
                                                          Tx(st, kTxLogFileFilter));
        // A cancelled pick returns an empty path and leaves the remembered folder as it was.
        if (!path.isEmpty()) lastFolder = QFileInfo(path).absolutePath();
        return path;
    };

// Builds the window around an empty list; Load or Show_Summary fills it later. The table is kept
// by reference and changed by Btn_AddClick only.
TFImport_Bus_Log::TFImport_Bus_Log(ReceiveTable& table, const AppState& st, QWidget* parent)
    : QDialog(parent), table_(table), st_(st) {
    setObjectName("TFImport_Bus_Log");
    setWindowTitle(Tx(st_, kTxLogTitle));
    setWindowFlags(kDialogFlags | Qt::WindowMaximizeButtonHint);

    L_BusLog_File = Make_Label(this, "L_BusLog_File");
    L_BusLog_File->setWordWrap(true);
    // Plain text, so that a file name with markup characters is shown as it is and not read as
    // rich text.
    L_BusLog_File->setTextFormat(Qt::PlainText);

    model_ = new BusLogProposalModel(proposals_, st_, this);
    TV_BusLog = new QTableView(this);
    TV_BusLog->setObjectName("TV_BusLog");
    TV_BusLog->setModel(model_);
    TV_BusLog->verticalHeader()->hide();
    TV_BusLog->verticalHeader()->setDefaultSectionSize(22);
    TV_BusLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    TV_BusLog->setSelectionMode(QAbstractItemView::SingleSelection);
    TV_BusLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV_BusLog->horizontalHeader()->setHighlightSections(false);
    TV_BusLog->horizontalHeader()->setStretchLastSection(true);
    // A double click anywhere on a row ticks or clears it.
    connect(TV_BusLog, &QTableView::doubleClicked, this, [this](const QModelIndex& at) {
        // The check box column is left out because the view handles clicks on the box itself;
        // toggling here as well would work against it.
        if (at.isValid() && at.column() != kColAdd)
            Set_Ticked(std::size_t(at.row()), !Is_Ticked(std::size_t(at.row())));
    });
    // A single tick arrives as dataChanged and a new list as modelReset. Both change what would be
    // added, so both need the total counted again.
    connect(model_, &QAbstractItemModel::dataChanged, this, &TFImport_Bus_Log::Update_Total);
    connect(model_, &QAbstractItemModel::modelReset, this, &TFImport_Bus_Log::Update_Total);

    L_BusLog_Total = Make_Label(this, "L_BusLog_Total");
    L_BusLog_Total->setWordWrap(true);

    Btn_BusLog_Add = Make_Button(this, "Btn_BusLog_Add", Glyph::InsertRow, Tx(st_, kTxLogAddRows));
    Btn_BusLog_Add->setToolTip(Tx(st_, kTxLogAddRowsTip));
    Btn_BusLog_Cancel =
        Make_Button(this, "Btn_BusLog_Cancel", Glyph::Cancel, Tx(st_, kTxLogCancel));
    connect(Btn_BusLog_Add, &QPushButton::clicked, this, &TFImport_Bus_Log::Btn_AddClick);
    connect(Btn_BusLog_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Btn_BusLog_GoToCell = Make_Button(this, "Btn_BusLog_GoToCell", Tx(st_, kTxLogGoToCell));
    Btn_BusLog_GoToCell->setToolTip(Tx(st_, kTxLogGoToCellTip));
    // Update_Total shows the button when the table itself fails its check.
    Btn_BusLog_GoToCell->hide();
    // Closes with a result of its own, so the caller can tell this from adding and from
    // cancelling.
    connect(Btn_BusLog_GoToCell, &QPushButton::clicked, this, [this] { done(kGoToCell); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(L_BusLog_Total, 1);
    buttons->addWidget(Btn_BusLog_GoToCell);
    buttons->addWidget(Btn_BusLog_Add);
    buttons->addWidget(Btn_BusLog_Cancel);
    // Below the list, the latest values of the selected row's PGN from its source.
    auto* valuesPane = new QWidget(this);
    valuesPane->setObjectName("P_BusLog_Values");
    L_BusLog_Values = Make_Label(valuesPane, "L_BusLog_Values");
    L_BusLog_Values->setTextFormat(Qt::PlainText);
    TW_BusLog_Values = new QTableWidget(0, 2, valuesPane);
    TW_BusLog_Values->setObjectName("TW_BusLog_Values");
    TW_BusLog_Values->setHorizontalHeaderLabels({Tx(st_, kTxMapField), Tx(st_, kTxMapValue)});
    TW_BusLog_Values->verticalHeader()->hide();
    TW_BusLog_Values->verticalHeader()->setDefaultSectionSize(20);
    TW_BusLog_Values->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TW_BusLog_Values->horizontalHeader()->setStretchLastSection(true);
    TW_BusLog_Values->setColumnWidth(0, 260);
    auto* valuesLayout = new QVBoxLayout(valuesPane);
    valuesLayout->setContentsMargins(0, 0, 0, 0);
    valuesLayout->addWidget(L_BusLog_Values);
    valuesLayout->addWidget(TW_BusLog_Values, 1);
    // Beside the list, the devices on the bus: a device's PGNs are ticked in one click.
    P_BusLog_Devices = new QWidget(this);
    P_BusLog_Devices->setObjectName("P_BusLog_Devices");
    L_BusLog_Devices = Make_Label(P_BusLog_Devices, "L_BusLog_Devices");
    L_BusLog_Devices->setText(Tx(st_, kTxDevicesTitle));
    TW_BusLog_Devices = new QTableWidget(0, 6, P_BusLog_Devices);
    TW_BusLog_Devices->setObjectName("TW_BusLog_Devices");
    TW_BusLog_Devices->setHorizontalHeaderLabels(
        {Tx(st_, kTxDevAddress), Tx(st_, kTxDevMaker), Tx(st_, kTxDevModel), Tx(st_, kTxDevSerial),
         Tx(st_, kTxDevInstallation), Tx(st_, kTxDevPgns)});
    TW_BusLog_Devices->verticalHeader()->hide();
    TW_BusLog_Devices->verticalHeader()->setDefaultSectionSize(20);
    TW_BusLog_Devices->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TW_BusLog_Devices->setSelectionBehavior(QAbstractItemView::SelectRows);
    TW_BusLog_Devices->setSelectionMode(QAbstractItemView::SingleSelection);
    TW_BusLog_Devices->horizontalHeader()->setStretchLastSection(true);
    Btn_BusLog_AddDevice =
        Make_Button(P_BusLog_Devices, "Btn_BusLog_AddDevice", Tx(st_, kTxDevAddPgns));
    Btn_BusLog_AddDevice->setToolTip(Tx(st_, kTxDevAddPgnsTip));
    // Otherwise Enter in the dialog could press this button and tick a whole device unasked.
    Btn_BusLog_AddDevice->setAutoDefault(false);
    // With no device selected currentRow is -1, which Tick_Device turns away.
    connect(Btn_BusLog_AddDevice, &QPushButton::clicked, this,
            [this] { Tick_Device(TW_BusLog_Devices->currentRow()); });
    auto* devicesLayout = new QVBoxLayout(P_BusLog_Devices);
    devicesLayout->setContentsMargins(0, 0, 0, 0);
    devicesLayout->addWidget(L_BusLog_Devices);
    devicesLayout->addWidget(TW_BusLog_Devices, 1);
    devicesLayout->addWidget(Btn_BusLog_AddDevice);
    // Stays hidden until Show_Devices has at least one device to list.
    P_BusLog_Devices->hide();
    auto* lists = new QSplitter(Qt::Horizontal, this);
    lists->setObjectName("SP_BusLog_Lists");
    lists->setChildrenCollapsible(false);
    lists->addWidget(TV_BusLog);
    lists->addWidget(P_BusLog_Devices);
    lists->setStretchFactor(0, 3);
    lists->setStretchFactor(1, 2);

    SP_BusLog = new QSplitter(Qt::Vertical, this);
    SP_BusLog->setObjectName("SP_BusLog");
    SP_BusLog->setChildrenCollapsible(false);
    SP_BusLog->addWidget(lists);
    SP_BusLog->addWidget(valuesPane);
    SP_BusLog->setStretchFactor(0, 3);
    SP_BusLog->setStretchFactor(1, 2);
    // The selection model comes into being with setModel, so this connection has to follow it, and
    // a later setModel would need it made anew.
    connect(TV_BusLog->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFImport_Bus_Log::Refresh_Values);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(L_BusLog_File);
    layout->addWidget(SP_BusLog, 1);
    layout->addLayout(buttons);

    resize(1180, 640);
    // Puts the empty state on screen: a hint to pick a row, and the room the table has now. During
    // construction the virtual Adding_Allowed resolves to this class's version, so a derived
    // dialog whose answer differs has to call Update_Total again itself.
    Refresh_Values();
    Update_Total();
    Install_Keyboard(this);
}

TFImport_Bus_Log::~TFImport_Bus_Log() = default;

// Returns false when the reading was cancelled or failed, and then neither the dialog nor the
// caller's payloads have changed. When given, payloads is both input and output: the reading
// starts from a copy of it, and on success the result is written back.
bool TFImport_Bus_Log::Load(const QString& path, LastPayloads* payloads) {
    // The worker's own data: a cancelled reading may outlive this call.
    struct Job {
        LogReadProgress progress;
        BusLogRead read;
        LastPayloads payloads;
        std::unique_ptr<BusDeviceScan> devices;
    };
    // Shared by the worker and the callbacks below, so it lives until the last of them lets go of
    // it.
    auto job = std::make_shared<Job>();
    if (payloads) job->payloads = *payloads;
    const QFileInfo info(path);
    // A size of 0 makes the progress indefinite, which covers an empty file as well.
    const uint64_t size = info.isFile() ? uint64_t(info.size()) : 0; // unknown for a FIFO
    WorkApart w;
    w.title = Tx(st_, kTxLogTitle);
    w.cancelText = Tx(st_, kTxLogCancel);
    job->devices = std::make_unique<BusDeviceScan>();
    // Captures the job and a copy of the path but not the dialog, because after a cancel this may
    // still be running when the dialog is gone.
    w.work = [job, file = path.toStdString()] {
        job->read = Read_Bus_Log(file, &job->payloads, &job->progress, job->devices.get());
    };
    w.status = [this, job, name = info.fileName()] {
        // The counters are for display only and no other data is read on the strength of them, so
        // relaxed order is enough.
        const uint64_t bytes = job->progress.bytes.load(std::memory_order_relaxed);
        return Tx(st_, kTxLogReading,
                  {name, QString::number(job->progress.lines.load(std::memory_order_relaxed)),
                   QString::number(double(bytes) / 1e6, 'f', 1)});
    };
    w.permille = [job, size] {
        // Thousandths of the file read: 25 of 100 million bytes give 250. The cap covers a file
        // that grows while it is read, and -1 stands for an unknown size.
        return size ? int(std::min<uint64_t>(1000, job->progress.bytes.load() * 1000 / size)) : -1;
    };
    // This only raises a flag; the reading ends when it notices, which may be after Load has
    // returned.
    w.cancel = [job] { job->progress.stop = true; };
    // The parent is preferred as owner because this dialog may not be on screen yet while its log
    // is loading.
    if (!Run_Apart(parentWidget() ? parentWidget() : this, w)) return false;
    BusLogRead& read = job->read;
    if (read.error) {
        MessageBox::error(parentWidget() ? parentWidget() : this, QStr(read.error->Describe()));
        return false;
    }
    Show_Summary(std::move(read.summary), QFileInfo(path).fileName(), Tx(st_, kTxLogNo29Bit), true);
    // Show_Summary has just set the tooltip to the full list of skipped lines, or to nothing. The
    // path goes in front of it, so this has to come after.
    L_BusLog_File->setToolTip(L_BusLog_File->toolTip().isEmpty()
                                  ? path
                                  : path + QLatin1Char('\n') + L_BusLog_File->toolTip());
    logValues_ = std::move(job->payloads);
    logDevices_ = std::move(job->devices);
    Show_Devices(logDevices_.get());
    // Needed although Show_Summary may already have selected a row: at that moment values_ did not
    // yet point to the payloads of this log. The pointer is to a member, so it stays valid as long
    // as the dialog.
    Show_Values_Of(&logValues_);
    // Copied from the member, since the job's payloads have been moved away.
    if (payloads) *payloads = logValues_;
    return true;
}

// Replaces the whole list with the proposals of a new summary. With fit the columns and, before
// the first showing, the window are sized to the contents; without it, as during a capture,
// columns only grow and the window keeps its size. nothingText is added when the summary holds no
// frames.
void TFImport_Bus_Log::Show_Summary(BusLogSummary summary, const QString& name,
                                    const QString& nothingText, bool fit) {
    // Rows ticked before stay ticked when they are still there (a capture updates the list), and
    // the selected row stays selected.
    const std::vector<uint32_t> ticked = Ticked_Pairs();
    const int current = TV_BusLog->currentIndex().row();
    // Remembered as a pair, because the same row number may hold another pair in the new list. The
    // key is the one Pair_Key makes.
    const std::optional<uint32_t> selected =
        current >= 0 && std::size_t(current) < proposals_.size()
            ? std::optional(proposals_[std::size_t(current)].seen.pgn << 8 |
                            proposals_[std::size_t(current)].seen.source)
            : std::nullopt;
    summary_ = std::move(summary);
    // The table is passed along so that pairs it already holds come back with their row number and
    // cannot be ticked.
    proposals_ = Learn_Proposals(summary_, &table_, &st_.Texts);
    // The result of an earlier adding refers to proposals by index, and those indices mean nothing
    // in the new list.
    added_ = {};
    // Has to come before Tick_Pairs, which needs the flags at their new length. A reset also
    // clears the current row without currentRowChanged, so the values pane follows only when a row
    // is selected again or Refresh_Values is called.
    model_->Reset();
    Tick_Pairs(ticked);
    // Without an earlier selection the loop ends at once. Selecting the row again also refreshes
    // the values pane through currentRowChanged.
    for (std::size_t i = 0; selected && i < proposals_.size(); ++i)
        if ((proposals_[i].seen.pgn << 8 | proposals_[i].seen.source) == *selected)
            TV_BusLog->setCurrentIndex(model_->index(int(i), kColPgn));

    const std::size_t inTable = std::size_t(std::count_if(
        proposals_.begin(), proposals_.end(), [](const LearnProposal& p) { return p.inTableRow; }));
    QStringList lines;
    QString head = Tx(st_, kTxLogHead,
                      {name, Plural(st_, summary_.lines, kTxLogOneLine, kTxLogLines),
                       Plural(st_, summary_.frames, kTxLogOneFrame, kTxLogFrames)});
    if (!proposals_.empty()) {
        head = Tx(st_, kTxLogHeadPairs,
                  {head, Plural(st_, proposals_.size(), kTxLogOnePair, kTxLogPairs)});
        if (inTable) head = Tx(st_, kTxLogHeadInTable, {head, QString::number(inTable)});
    }
    lines << head + QLatin1Char('.');
    if (summary_.frames == 0 && !nothingText.isEmpty()) lines << nothingText;
    if (const QString skipped = Skipped_Text(st_, summary_, kSkippedLinesShown); !skipped.isEmpty())
        lines << skipped + QLatin1Char('.');
    L_BusLog_File->setText(lines.join(QLatin1Char('\n')));
    // The label names a few line numbers per kind; the tooltip names all that were kept.
    L_BusLog_File->setToolTip(Skipped_Text(st_, summary_, kSkippedLinesKept));

    if (!fit) {
        // While a capture runs, a column grows with the texts that arrive and never shrinks:
        // every number stays readable and the list does not jump.
        const QAbstractItemView* view = TV_BusLog; // where the column hint is public
        for (int c = 0; c < kColumnCount; ++c) {
            const int wanted = std::min(
                kMaxColumnWidth, std::max(view->sizeHintForColumn(c),
                                          TV_BusLog->horizontalHeader()->sectionSizeHint(c)));
            if (wanted > TV_BusLog->columnWidth(c)) TV_BusLog->setColumnWidth(c, wanted);
        }
        // Selection, scroll position and window size stay as the user left them while the list is
        // updating.
        return;
    }
    TV_BusLog->resizeColumnsToContents();
    // The catalog's texts and the mnemonics are what the list is read for: they stay whole.
    for (int c = 0; c < kColumnCount; ++c)
        if (c != kColCatalog && c != kColMnemonic)
            TV_BusLog->setColumnWidth(c, std::min(TV_BusLog->columnWidth(c), kMaxColumnWidth));
    // Before the first showing the window widens to hold every column, as far as the screen
    // allows, so that nothing needs scrolling sideways at its first size.
    if (!isVisible()) {
        // Starts with what surrounds the columns: the vertical scroll bar and the frame on both
        // sides.
        int needed =
            TV_BusLog->verticalScrollBar()->sizeHint().width() + 2 * TV_BusLog->frameWidth();
        for (int c = 0; c < kColumnCount; ++c)
            needed += TV_BusLog->columnWidth(c);
        if (layout())
            needed += layout()->contentsMargins().left() + layout()->contentsMargins().right();
        const QScreen* screen = this->screen();
        // Leaves 40 pixels of the screen free: if the columns need 1500 and 1366 are available,
        // the window becomes 1326 wide. Without a screen there is no limit.
        const int most = screen ? screen->availableGeometry().width() - 40 : needed;
        if (needed > width()) resize(std::min(needed, most), height());
    }
    // The first row is chosen only if no row was selected before, so the values pane has something
    // to show after a first load.
    if (!proposals_.empty() && !selected) TV_BusLog->setCurrentIndex(model_->index(0, kColAdd));
    TV_BusLog->scrollToTop();
}

// The payloads are borrowed, not copied: they must live until another pointer, or null, is set
// here. Null means that no values are known.
void TFImport_Bus_Log::Show_Values_Of(const LastPayloads* payloads) {
    values_ = payloads;
    Refresh_Values();
}

// Runs on each change of the current row and whenever the payloads are replaced. Without a valid
// row, a payload or a layout, the label gives the reason and the table is emptied.
void TFImport_Bus_Log::Refresh_Values() {
    const int current = TV_BusLog->currentIndex().row();
    if (current < 0 || std::size_t(current) >= proposals_.size()) {
        L_BusLog_Values->setText(Tx(st_, kTxLogValuesPick));
        TW_BusLog_Values->setRowCount(0);
        return;
    }
    const BusPgnSeen& seen = proposals_[std::size_t(current)].seen;
    const QString pair = Pair_Text(st_, proposals_[std::size_t(current)]);
    const SeenPayload* payload = values_ ? values_->Find(seen.pgn, seen.source) : nullptr;
    // One PGN may have several layouts, told apart by the data, so the payload is used when there
    // is one. Without it the PGN alone still tells whether any fields are known.
    const PgnLayoutDef* layout =
        payload ? Pick_Pgn_Layout(seen.pgn, payload->data) : Pick_Pgn_Layout(seen.pgn);
    // A missing layout is the stronger reason: with neither layout nor payload the label says that
    // there are no fields, not that nothing was seen.
    if (!payload || !layout) {
        L_BusLog_Values->setText(
            Tx(st_, layout ? kTxLogValuesNotSeen : kTxLogValuesNoFields, {pair}));
        TW_BusLog_Values->setRowCount(0);
        return;
    }
    L_BusLog_Values->setText(Tx(st_, kTxLogValuesOf, {pair}));
    // The whole payload as the window: every field the message holds.
    Analyse_Window(layout, RowWindow{1, int(payload->data.size()), 0}, analysis_);
    // decoded_ runs parallel to the analysed fields, which is why the loop below uses one index
    // for both and stops at the shorter.
    Decode_Row_Values(analysis_, payload->data, decoded_);
    int row = 0;
    // Room for every field at first, cut down after the loop: of 8 fields with 2 fillers, 6 rows
    // remain.
    TW_BusLog_Values->setRowCount(int(analysis_.fields.size()));
    for (std::size_t i = 0; i < analysis_.fields.size() && i < decoded_.size(); ++i) {
        const PgnField& f = analysis_.fields[i].field;
        // Skipped without moving row on, so fillers leave no gaps in the list.
        if (f.Is_Filler()) continue;
        const QString cells[2] = {QStr(std::string(f.Name())),
                                  Field_Value_Text(st_, decoded_[i], f)};
        for (int c = 0; c < 2; ++c) {
            // Existing items are kept and written only when their text differs, which spares
            // needless repainting while live values come in.
            QTableWidgetItem* item = TW_BusLog_Values->item(row, c);
            if (!item) TW_BusLog_Values->setItem(row, c, item = new QTableWidgetItem);
            if (item->text() != cells[c]) item->setText(cells[c]);
        }
        ++row;
    }
    TW_BusLog_Values->setRowCount(row);
}

// Counts on Refresh_Values having put an item in both cells of every row that is left.
QStringList TFImport_Bus_Log::Values_Shown() const {
    QStringList lines;
    for (int r = 0; r < TW_BusLog_Values->rowCount(); ++r)
        lines << TW_BusLog_Values->item(r, 0)->text() + ": " + TW_BusLog_Values->item(r, 1)->text();
    return lines;
}

// Rebuilds the device list from scratch; a null scan empties and hides it. The selected device is
// found again by its address, as its row may have moved.
void TFImport_Bus_Log::Show_Devices(const BusDeviceScan* scan) {
    const std::vector<BusDevice> devices = scan ? scan->Devices() : std::vector<BusDevice>{};
    const int current = TW_BusLog_Devices->currentRow();
    // The -1 matches no address, so nothing is selected again in that case.
    const int selected = current >= 0 && std::size_t(current) < deviceAddresses_.size()
                             ? deviceAddresses_[std::size_t(current)]
                             : -1;
    deviceAddresses_.clear();
    TW_BusLog_Devices->setRowCount(0);
    for (const BusDevice& d : devices) {
        if (!d.onBus) continue; // its address belongs to another now
        const int row = TW_BusLog_Devices->rowCount();
        TW_BusLog_Devices->insertRow(row);
        // Pushed together with the row, so a table row and its address share one index.
        // Tick_Device depends on that, and devices skipped above take up neither.
        deviceAddresses_.push_back(d.address);
        QStringList pgns;
        for (uint32_t p : d.pgns)
            pgns << QString::number(p);
        // A device that has not sent this information gets empty texts, so its row is still listed
        // with its address and PGNs.
        const ProductInfo product = d.product.value_or(ProductInfo{});
        const ConfigInfo config = d.config.value_or(ConfigInfo{});
        // In the order of the header labels set in the constructor; a new column has to be added
        // there, here and in the loop's count.
        const QString cells[] = {
            QString::number(d.address),
            d.name ? QStr(d.name->manufacturer) : QString(),
            QStr(product.modelId.value_or("")),
            QStr(product.serialCode.value_or("")),
            QStr(config.installation1.value_or("")),
            pgns.join(QLatin1Char(' ')),
        };
        for (int c = 0; c < 6; ++c)
            TW_BusLog_Devices->setItem(row, c, new QTableWidgetItem(cells[c]));
        if (d.address == selected) TW_BusLog_Devices->setCurrentCell(row, 0);
    }
    P_BusLog_Devices->setVisible(!deviceAddresses_.empty());
}

// Returns how many rows this call ticked, 0 for a row outside the device list. Network management
// PGNs are passed over, and pairs already ticked or in the table do not count: of 5 pairs with one
// of each kind, 2 are ticked.
int TFImport_Bus_Log::Tick_Device(int device) {
    if (device < 0 || std::size_t(device) >= deviceAddresses_.size()) return 0;
    const int address = deviceAddresses_[std::size_t(device)];
    int ticked = 0;
    for (std::size_t i = 0; i < proposals_.size(); ++i)
        if (proposals_[i].seen.source == address &&
            !Is_Network_Management_Pgn(proposals_[i].seen.pgn) && !Is_Ticked(i) &&
            Set_Ticked(i, true))
            ++ticked;
    return ticked;
}

bool TFImport_Bus_Log::Set_Ticked(std::size_t proposal, bool on) {
    return model_->Set_Ticked(proposal, on);
}

bool TFImport_Bus_Log::Is_Ticked(std::size_t proposal) const {
    return model_->Ticked(proposal);
}

namespace {
// One number per pair, with the source in the low 8 bits: PGN 127250 from source 3 gives 127250 *
// 256 + 3 = 32576003. It stays the same when the list is rebuilt, which a row index does not.
uint32_t Pair_Key(const LearnProposal& p) {
    return p.seen.pgn << 8 | p.seen.source;
}
} // namespace

std::vector<uint32_t> TFImport_Bus_Log::Ticked_Pairs() const {
    std::vector<uint32_t> pairs;
    for (std::size_t i : model_->Ticked_Rows())
        pairs.push_back(Pair_Key(proposals_[i]));
    return pairs;
}

// Adds ticks and clears none. Pairs no longer in the list are passed over, and a pair that has
// meanwhile got a row in the table is refused by the model.
void TFImport_Bus_Log::Tick_Pairs(const std::vector<uint32_t>& pairs) {
    for (std::size_t i = 0; i < proposals_.size() && !pairs.empty(); ++i)
        if (std::find(pairs.begin(), pairs.end(), Pair_Key(proposals_[i])) != pairs.end())
            model_->Set_Ticked(i, true);
}

QString TFImport_Bus_Log::Summary_Text() const {
    return L_BusLog_File->text();
}

QString TFImport_Bus_Log::Total_Text() const {
    return L_BusLog_Total->text();
}

// Works out whether the ticked rows may be added and shows the outcome in the label and the
// buttons. It runs on ticks and new lists; when something else changes, such as the answer of
// Adding_Allowed, it has to be called again for the button to follow.
void TFImport_Bus_Log::Update_Total() {
    const std::vector<std::size_t> chosen = model_->Ticked_Rows();
    const LearnTotal total = Learn_Total(table_, proposals_, chosen, &st_.Texts);
    // A table the editor's check refuses takes no row, ticked or not: say which cell and why.
    tableFailure_ = Controllo_dati(table_);
    // Despite its name it also covers a table that fails its own check; either reason blocks
    // adding.
    overLimit_ = tableFailure_ || !total.problem.empty();

    QString text = Tx(st_, kTxLogTotal,
                      {QString::number(total.bytes), QString::number(kReceiveBufferBytes),
                       QString::number(total.rows), QString::number(kReceiveRows)});
    // The refused table is named first, because until its cell is corrected no choice of ticks
    // would help.
    if (tableFailure_)
        text += QLatin1Char('\n') +
                Tx(st_, kTxLogTableRefused, {QStr(Receive_Check_Message(st_, *tableFailure_))});
    else if (overLimit_)
        text += QStringLiteral(": ") + QStr(total.problem);
    if (Btn_BusLog_GoToCell) Btn_BusLog_GoToCell->setVisible(tableFailure_.has_value());
    L_BusLog_Total->setText(text);
    L_BusLog_Total->setStyleSheet(overLimit_ ? QStringLiteral("color: #c00000; font-weight: bold;")
                                             : QString());
    Btn_BusLog_Add->setEnabled(!chosen.empty() && !overLimit_ && Adding_Allowed());
}

// Adds the ticked rows to the table, reports those that could not be added, and closes the dialog.
void TFImport_Bus_Log::Btn_AddClick() {
    const std::vector<std::size_t> chosen = model_->Ticked_Rows();
    // The same conditions that enable the button, tested again so that a call from code cannot get
    // past them.
    if (chosen.empty() || overLimit_ || !Adding_Allowed()) return;
    added_ = Add_Learned_Rows(table_, proposals_, chosen, &st_.Texts);
    // Some rows may be left out even though the total was accepted; each is listed with its pair
    // and reason.
    if (!added_.leftOut.empty()) {
        QStringList lines;
        lines << (added_.added.empty()
                      ? Tx(st_, kTxLogNoRowAdded)
                      : Tx(st_, kTxLogAddedLeftOut,
                           {Plural(st_, added_.added.size(), kTxLogOneRow, kTxLogRows),
                            QString::number(added_.leftOut.size())}));
        // l.proposal is an index into proposals_, so the list must not be rebuilt between adding
        // and this report.
        for (const LearnLeftOut& l : added_.leftOut)
            lines << QStringLiteral("%1: %2").arg(Pair_Text(st_, proposals_[l.proposal]),
                                                  QStr(l.why));
        // Shown as an error only if no row went in; a partial success is information.
        if (added_.added.empty())
            MessageBox::error(this, lines.join(QLatin1Char('\n')));
        else
            MessageBox::information(this, lines.join(QLatin1Char('\n')));
    }
    // Reached also when every row was left out, so an accepted dialog does not prove that the
    // table changed; added_ holds what was really added.
    accept();
}

} // namespace cf::ui
