#include "ui/editors/ReceiveCatalogAssist.h"

#include "core/catalog/PgnCatalog.h"
#include "core/editors/ReceiveChecks.h"
#include "ui/editors/PgnCellDelegate.h"
#include "ui/editors/ReceiveTableModel.h"
#include "ui/shared/LanguageSwitch.h"
#include "ui/shared/WindowKit.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

namespace cf::ui {

namespace {

constexpr int kMeterMinWidth = 190;

// Zero takes the plural text, but Refresh hides the label then.
QString Warning_Count_Text(const AppState& st, size_t n) {
    return n == 1 ? Tx(st, kTxOneWarning) : Tx(st, kTxWarnings, {QString::number(n)});
}

} // namespace

ReceiveCatalogAssist::ReceiveCatalogAssist(ReceiveTable& table, ReceiveTableModel* model,
                                           QTableView* view, QBoxLayout* buttons, QBoxLayout* main,
                                           QWidget* dialog)
    : QObject(dialog), table_(table), model_(model), view_(view) {
    L_Pgn_Status = Make_Label(dialog, "L_Pgn_Status");
    L_Pgn_Status->setTextFormat(Qt::RichText);
    L_Pgn_Status->setWordWrap(true);
    L_Pgn_Status->setTextInteractionFlags(Qt::LinksAccessibleByMouse |
                                          Qt::LinksAccessibleByKeyboard);
    connect(L_Pgn_Status, &QLabel::linkActivated, this,
            [this] { Fill_From_Control(L_Pgn_Status); });
    main->insertWidget(main->indexOf(view) + 1, L_Pgn_Status);

    const AppState& st = model_->state();
    Btn_FillCatalog = new QPushButton(Tx(st, kTxFillFromCatalog), dialog);
    Btn_FillCatalog->setObjectName("Btn_FillCatalog");
    Btn_FillCatalog->setAutoDefault(false);
    Btn_FillCatalog->setToolTip(Tx(st, kTxFillFromCatalogTip));
    connect(Btn_FillCatalog, &QPushButton::clicked, this,
            [this] { Fill_From_Control(Btn_FillCatalog); });

    PB_Buffer = new QProgressBar(dialog);
    PB_Buffer->setObjectName("PB_Buffer");
    PB_Buffer->setRange(0, static_cast<int>(kReceiveBufferBytes));
    PB_Buffer->setTextVisible(true);
    PB_Buffer->setMinimumWidth(kMeterMinWidth);
    PB_Buffer->setToolTip(Tx(st, kTxBufferMeterTip));

    L_Warnings = Make_Label(dialog, "L_Warnings");
    // Its room is kept while it is hidden, so the strip (and the window) never widens when the
    // first warning comes.
    QSizePolicy keep = L_Warnings->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    L_Warnings->setSizePolicy(keep);

    // Why the meter stops short: an empty row cuts the table (a line of its own above the strip).
    L_Buffer_Cut = Make_Label(dialog, "L_Buffer_Cut");
    L_Buffer_Cut->setWordWrap(true);
    L_Buffer_Cut->setStyleSheet(QStringLiteral("color: #a00000;"));
    L_Buffer_Cut->hide();
    main->insertWidget(main->count() - 1, L_Buffer_Cut);

    // Before the stretch that pushes OK and Cancel to the right.
    int at = buttons->count();
    for (int i = 0; i < buttons->count(); ++i)
        if (buttons->itemAt(i)->spacerItem()) {
            at = i;
            break;
        }
    buttons->insertWidget(at, L_Warnings);
    buttons->insertWidget(at, PB_Buffer);
    buttons->insertWidget(at, Btn_FillCatalog);

    // A change of language renews the texts set here and the lines drawn from the table.
    Follow_Language(dialog, [this] {
        const AppState& now = model_->state();
        Btn_FillCatalog->setText(Tx(now, kTxFillFromCatalog));
        Btn_FillCatalog->setToolTip(Tx(now, kTxFillFromCatalogTip));
        PB_Buffer->setToolTip(Tx(now, kTxBufferMeterTip));
        Refresh();
    });

    delegate_ = new PgnCellDelegate(model_->state(), this);
    view_->setItemDelegateForColumn(kColPGN, delegate_);
    connect(delegate_, &PgnCellDelegate::Picked, this,
            [this](const QModelIndex& index, unsigned pgn, const QString& name) {
                Picked(ReceiveTableModel::Table_Row(index.row()), pgn, name);
            });

    connect(model_, &QAbstractItemModel::dataChanged, this, &ReceiveCatalogAssist::Refresh);
    connect(model_, &QAbstractItemModel::modelReset, this, &ReceiveCatalogAssist::Refresh);
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ReceiveCatalogAssist::Update_Status);
    Refresh();
}

// Gives a table row, not a model row; with no current cell it falls back to row 1, so callers
// always have a row to read.
int ReceiveCatalogAssist::Current_Row() const {
    const QModelIndex current = view_->currentIndex();
    return current.isValid() ? ReceiveTableModel::Table_Row(current.row()) : 1;
}

void ReceiveCatalogAssist::Refresh() {
    // Marks in the grid follow the warnings; a change in one row can mark another (duplicates).
    std::vector<int> warned;
    for (const ConfigWarning& w : model_->notes().Warnings()) {
        warned.push_back(w.row);
        if (w.otherRow) warned.push_back(w.otherRow);
    }
    std::sort(warned.begin(), warned.end());
    warned.erase(std::unique(warned.begin(), warned.end()), warned.end());
    if (warned != warnedRows_) {
        warnedRows_ = std::move(warned);
        emit model_->dataChanged(model_->index(0, 0), model_->index(kReceiveRows - 1, 0),
                                 {Qt::DecorationRole, Qt::BackgroundRole, Qt::ToolTipRole});
        emit model_->headerDataChanged(Qt::Vertical, 0, kReceiveRows - 1);
    }
    const size_t count = model_->notes().Warnings().size();
    L_Warnings->setVisible(count > 0);
    L_Warnings->setText(Warning_Count_Text(model_->state(), count));
    L_Warnings->setMinimumWidth(
        L_Warnings->fontMetrics().horizontalAdvance(Warning_Count_Text(model_->state(), 888)));
    QStringList all;
    for (const ConfigWarning& w : model_->notes().Warnings())
        all << QStr(Config_Warning_Text(w, &model_->state().Texts));
    L_Warnings->setToolTip(all.join('\n'));
    Update_Meter();
    Update_Status();
}

void ReceiveCatalogAssist::Update_Meter() {
    const int64_t total = Receive_Buffer_Total(table_);
    const bool over = total > kReceiveBufferBytes;
    PB_Buffer->setValue(static_cast<int>(std::clamp<int64_t>(total, 0, kReceiveBufferBytes)));
    const QString text = Tx(model_->state(), over ? kTxBufferMeterOver : kTxBufferMeter,
                            {QString::number(total), QString::number(kReceiveBufferBytes)});
    PB_Buffer->setFormat(text);
    // As wide as its widest text from the start, so the strip (and the window) never widens
    // while rows are filled.
    const AppState& st = model_->state();
    int widest = kMeterMinWidth;
    for (const QString& t :
         {Tx(st, kTxBufferMeter,
             {QString::number(kReceiveBufferBytes), QString::number(kReceiveBufferBytes)}),
          Tx(st, kTxBufferMeterOver,
             {QStringLiteral("99999"), QString::number(kReceiveBufferBytes)})})
        widest = std::max(widest, PB_Buffer->fontMetrics().horizontalAdvance(t) + 24);
    PB_Buffer->setMinimumWidth(widest);
    // The rows below an empty row are not counted: say so, naming the row.
    const std::vector<int> dropped = table_.Dropped_Rows();
    L_Buffer_Cut->setVisible(!dropped.empty());
    L_Buffer_Cut->setText(dropped.empty() ? QString()
                                          : Tx(st, kTxBufferCutByEmptyRow,
                                               {QString::number(table_.Used_Rows() + 1)}));
    if (PB_Buffer->property("overLimit").toBool() != over) {
        PB_Buffer->setProperty("overLimit", over);
        PB_Buffer->setStyleSheet(
            over ? QStringLiteral("QProgressBar { color: #a00000; } "
                                  "QProgressBar::chunk { background: #d04040; }")
                 : QString());
    }
}

void ReceiveCatalogAssist::Update_Status() {
    const int row = Current_Row();
    const ReceiveRowNotes& notes = model_->notes();
    QString html = notes.Status_Line(row).toHtmlEscaped();
    const ReceiveEntry entry = table_.Row(row);
    const PgnInfo* info = Find_Pgn_Text(entry.PGN);
    bool fillable = false;
    if (info) {
        // A trial fill on a copy tells whether the button has anything to do, leaving the table
        // untouched. The link has its own condition, so the button can be enabled with no link
        // shown.
        ReceiveEntry copy = entry;
        fillable = Fill_From_Catalog(copy, *info, Picked_Name(row, *info));
    }
    if (info && Row_Wants_Catalog_Fill(entry))
        html += QStringLiteral(" &mdash; <a href=\"fill\">%1</a>")
                    .arg(Tx(model_->state(), kTxFillFromCatalog).toHtmlEscaped());
    const QString prefix = Tx(model_->state(), kTxWarningPrefix).toHtmlEscaped();
    for (const QString& w : notes.Row_Warnings(row))
        html += QStringLiteral("<br><b>%1</b> ").arg(prefix) + w.toHtmlEscaped();
    L_Pgn_Status->setText(html);
    Btn_FillCatalog->setEnabled(fillable);
}

QString ReceiveCatalogAssist::Status_Text() const {
    return L_Pgn_Status->text();
}

QString ReceiveCatalogAssist::Meter_Text() const {
    return PB_Buffer->format();
}

bool ReceiveCatalogAssist::Meter_Over_Limit() const {
    return PB_Buffer->property("overLimit").toBool();
}

bool ReceiveCatalogAssist::Fill_Current_Row() {
    return Fill_Row(Current_Row());
}

void ReceiveCatalogAssist::Fill_From_Control(QWidget* control) {
    // A cell still being edited counts as typed; afterwards the grid has the keys again (the
    // button that took them may just have been disabled by the fill).
    Commit_Open_Edit(view_, control);
    Fill_Current_Row();
    view_->setFocus(Qt::OtherFocusReason);
}

// Works out the filled row on a copy, then writes only the cells that differ. Both copies are
// taken before the first write, so the refreshes set off by each cell cannot disturb the
// comparison.
bool ReceiveCatalogAssist::Fill_Row(int row) {
    const ReceiveEntry before = table_.Row(row);
    const PgnInfo* info = Find_Pgn_Text(before.PGN);
    if (!info) return false;
    ReceiveEntry after = before;
    if (!Fill_From_Catalog(after, *info, Picked_Name(row, *info))) return false;

    // Through the model, so the grid, the notes and the meter follow each cell.
    auto set = [this, row](int column, const std::string& was, const std::string& now) {
        if (was == now) return;
        // Check columns are written as a check state, the others as edited text.
        const QModelIndex index = model_->index(ReceiveTableModel::Model_Row(row), column);
        if (Is_Check_Column(column))
            model_->setData(index, Is_Check_Set(now) ? Qt::Checked : Qt::Unchecked,
                            Qt::CheckStateRole);
        else
            model_->setData(index, QStr(now), Qt::EditRole);
    };
    set(kColTransportProtocol, before.MultiFrame, after.MultiFrame);
    set(kColFastPacket, before.FastPacket, after.FastPacket);
    set(kColStartByte, before.StartByte, after.StartByte);
    set(kColNumBytes, before.NByte, after.NByte);
    set(kColMnemonic, before.Mnemonic, after.Mnemonic);
    set(kColCancelData, before.Delete, after.Delete);
    set(kColOnRequest, before.OnRequest, after.OnRequest);
    set(kColTime, before.OnReq_Time, after.OnReq_Time);
    return true;
}

// Only the latest pick is kept. After a pick in row 4, typing another PGN there or picking in row
// 7 makes this return an empty name for row 4.
std::string ReceiveCatalogAssist::Picked_Name(int row, const PgnInfo& info) const {
    return pick_.row == row && pick_.pgn == info.pgn ? pick_.name.toStdString() : std::string();
}

void ReceiveCatalogAssist::Picked(int row, unsigned pgn, const QString& name) {
    // Stored first, since both branches look the name up through Picked_Name. The refresh caused
    // by the commit ran before this, so the status is worked out again even when nothing is
    // filled.
    pick_ = {row, pgn, name};
    // Picking a PGN for an empty row fills it at once; a row with content only gets the offer.
    if (Row_Wants_Catalog_Fill(table_.Row(row)))
        Fill_Row(row);
    else
        Update_Status();
}

} // namespace cf::ui
