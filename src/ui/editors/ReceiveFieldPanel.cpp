#include "ui/editors/ReceiveFieldPanel.h"

#include "core/editors/Framing.h"
#include "core/lang/TextTable.h"
#include "core/workspace/NumberRule.h"
#include "ui/editors/DataMapDialog.h"
#include "ui/editors/DataMapTexts.h"
#include "ui/editors/ReceiveDevices.h"
#include "ui/editors/ReceiveTableModel.h"
#include "ui/shared/WindowKit.h"

#include <QColor>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace cf::ui {

namespace {

// The header labels in Set_Lang and the cells array in Refresh are written in this order, so a new
// column has to go into all three at the same place, before kColumns.
enum Column { kField, kKept, kByteBit, kBits, kUnit, kScale, kValue, kColumns };
// Pixels a column has beyond its widest text and the style's margins.
constexpr int kCellSpare = 6;

// Red marks a real field that loses bits. A cut filler gets the same grey as a field outside the
// window, because no data is lost with it.
QColor Kept_Colour(FieldKept k, bool filler) {
    switch (k) {
    case FieldKept::Whole:
        return QColor(0x1b, 0x6e, 0x20);
    case FieldKept::Cut:
        return filler ? QColor(0x77, 0x77, 0x77) : QColor(0xb0, 0x00, 0x00);
    case FieldKept::Outside:
        return QColor(0x77, 0x77, 0x77);
    case FieldKept::Unknown:
        return QColor(0x9a, 0x6a, 0x00);
    }
    return {};
}

} // namespace

ReceiveFieldPanel::ReceiveFieldPanel(AppState& st, ReceiveTableModel* model, QTableView* grid,
                                     QWidget* parent)
    : QWidget(parent), st_(st), model_(model), grid_(grid) {
    setObjectName("ReceiveFieldPanel");
    L_Fields_Header = Make_Label(this, "L_Fields_Header");
    L_Row_Device = Make_Label(this, "L_Row_Device");
    L_Row_Device->setWordWrap(true);
    L_Row_Device->setVisible(false);
    TW_Fields = new QTableWidget(0, kColumns, this);
    TW_Fields->setObjectName("TW_Fields");
    TW_Fields->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TW_Fields->setSelectionMode(QAbstractItemView::NoSelection);
    TW_Fields->verticalHeader()->setVisible(false);
    TW_Fields->verticalHeader()->setDefaultSectionSize(20);
    TW_Fields->horizontalHeader()->setStretchLastSection(true);
    TW_Fields->setMinimumHeight(110);
    Btn_FitToFields = Make_Button(this, "Btn_FitToFields");
    Btn_DataMap = Make_Button(this, "Btn_DataMap");
    for (QPushButton* b : {Btn_FitToFields, Btn_DataMap})
        b->setAutoDefault(false);
    connect(Btn_FitToFields, &QPushButton::clicked, this, [this] { Fit_To_Fields(); });
    connect(Btn_DataMap, &QPushButton::clicked, this, [this] { Show_Data_Map(); });

    auto* top = new QHBoxLayout;
    top->addWidget(L_Fields_Header, 1);
    top->addWidget(Btn_FitToFields);
    top->addWidget(Btn_DataMap);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(L_Row_Device);
    layout->addWidget(TW_Fields, 1);

    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { Refresh(); });
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                const int row = Current_Row();
                if (row && ReceiveTableModel::Model_Row(row) >= from.row() &&
                    ReceiveTableModel::Model_Row(row) <= to.row())
                    Refresh();
            });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { Refresh(); });
    Set_Lang();
}

void ReceiveFieldPanel::Set_Lang() {
    TW_Fields->setHorizontalHeaderLabels(
        {Tx(st_, kTxMapField), Tx(st_, kTxMapKept), Tx(st_, kTxMapByteBit), Tx(st_, kTxMapBits),
         Tx(st_, kTxMapUnit), Tx(st_, kTxMapScale), Tx(st_, kTxMapValue)});
    Btn_FitToFields->setText(Tx(st_, kTxFitToFields));
    Btn_FitToFields->setToolTip(Tx(st_, kTxFitToFieldsTip));
    Btn_DataMap->setText(Tx(st_, kTxDataMapButton));
    Btn_DataMap->setToolTip(Tx(st_, kTxDataMapTip));
    // The size hint depends on the caption, so this comes after the new texts are set.
    for (QPushButton* b : {Btn_FitToFields, Btn_DataMap})
        b->setMinimumWidth(b->sizeHint().width());
    // The panel's header line and several cells hold translated text too, and they are made anew
    // in Refresh.
    Refresh();
}

void ReceiveFieldPanel::Show_Device(int row) {
    const ReceiveDevices* devices = model_->devices();
    QStringList lines;
    if (devices && row) {
        const ReceiveTable& t = model_->table();
        if (const RowDevice* d = devices->Device(t, row))
            lines << Tx(st_, kTxDeviceOfRow, {QStr(d->Label()), QStr(Device_Name_Hex(d->name))});
        else if (!devices->Entries().Empty() && Row_Key(t.Row(row)))
            lines << Tx(st_, kTxDeviceOfRowNone); // other rows have theirs
        if (const RowAudit* a = devices->Findings(t, row))
            for (const AuditFinding& f : a->findings)
                lines << QStr(f.text);
    }
    L_Row_Device->setText(lines.join(QLatin1Char('\n')));
    L_Row_Device->setVisible(!lines.isEmpty());
}

// Table rows count from 1, which leaves 0 free to mean that the grid has no current cell.
int ReceiveFieldPanel::Current_Row() const {
    const QModelIndex at = grid_->currentIndex();
    return at.isValid() ? ReceiveTableModel::Table_Row(at.row()) : 0;
}

void ReceiveFieldPanel::Refresh() {
    const ReceiveTable& t = model_->table();
    const int row = Current_Row();
    TW_Fields->setRowCount(0);
    Btn_FitToFields->setEnabled(false);
    Show_Device(row);
    const int32_t pgn = row ? Int_Or_Default(t.Cell(row, kColPGN), -1) : -1;
    if (!row || pgn < 0 || pgn > 0x1FFFF) {
        L_Fields_Header->setText(Tx(st_, kTxFieldPanelEmpty));
        return;
    }
    const int source = Int_Or_Default(t.Cell(row, kColSourceAddress), -1);
    const SeenPayload* seen = payloads_.Find(static_cast<uint32_t>(pgn), source);
    const PgnLayoutDef* layout =
        Pick_Pgn_Layout(static_cast<uint32_t>(pgn),
                        seen ? std::span<const uint8_t>(seen->data) : std::span<const uint8_t>());
    // The row's slice: the rows above it come first.
    BufferLayout buffer;
    BufferSlice slice{0, 0};
    for (int r = 1; r <= row; ++r)
        slice = buffer.Add(Row_Keeps_Window(t, r), Int_Or_Default(t.Cell(r, kColNumBytes), -1));
    std::optional<RowWindow> w = Table_Row_Window(t, row, slice.offset);
    if (!layout) {
        L_Fields_Header->setText(Tx(st_, kTxFieldPanelNone, {QString::number(row)}));
        return;
    }
    const QString bufferText =
        slice.size > 0 ? QString("%1..%2").arg(slice.offset).arg(slice.offset + slice.size - 1)
                       : QStringLiteral("-");
    QString header = Tx(st_, kTxFieldPanelHeader,
                        {QString::number(row), QString::number(pgn),
                         QStr(std::string(PgnLayout{layout}.Name())), bufferText});
    if (!w) {
        L_Fields_Header->setText(header);
        return;
    }
    Analyse_Window(layout, *w, analysis_);
    if (Row_Keeps_Window(t, row) && analysis_.pastLength)
        header += "  " + Tx(st_, kTxMapPastLength, {QString::number(layout->length)});
    L_Fields_Header->setText(header);
    if (seen)
        Decode_Row_Values(analysis_, seen->data, values_);
    else
        values_.clear();

    const std::size_t n = analysis_.fields.size();
    const UnitSystem units = Shown_Units(st_);
    TW_Fields->setRowCount(static_cast<int>(n));
    const QFontMetrics metrics(TW_Fields->font());
    int widest[kColumns] = {};
    bool cut = false;
    for (std::size_t i = 0; i < n; ++i) {
        const FieldPlace& p = analysis_.fields[i];
        const PgnField& f = p.field;
        if (p.kept == FieldKept::Cut && !f.Is_Filler()) cut = true;
        QString name = QStr(std::string(f.Name()));
        if (p.firstRepetition) name = Tx(st_, kTxMapFirstRepetition, {name});
        QString bits = f.Is_Variable() ? QStringLiteral("?") : QString::number(f.Bit_Length());
        if (p.kept == FieldKept::Cut) bits = QString::number(p.keptBits) + "/" + bits;
        QString scale;
        if (f.def->resolution > 0 && f.def->resolution != 1)
            scale = QString::number(f.def->resolution, 'g', 10);
        if (f.def->offset)
            scale += (scale.isEmpty() ? "" : " ") +
                     QString("%1%2").arg(f.def->offset > 0 ? "+" : "").arg(f.def->offset);
        QString value;
        if (!values_.empty()) value = Field_Value_Text(st_, values_[i], f);
        const QString cells[kColumns] = {
            name, Kept_Word(st_, p.kept),     QStr(Map_Byte_Bit_Text(p)),
            bits, QStr(Shown_Unit(f, units)), scale,
            value};
        const QColor colour = Kept_Colour(p.kept, f.Is_Filler());
        for (int c = 0; c < kColumns; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == kKept) item->setForeground(colour);
            TW_Fields->setItem(static_cast<int>(i), c, item);
            widest[c] = std::max(widest[c], metrics.horizontalAdvance(cells[c]));
        }
    }
    // Each column as wide as its texts (the last takes the rest), measured with the font alone:
    // asking the style for every cell's size would cost most of a keystroke.
    const int margins =
        2 * (TW_Fields->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, TW_Fields) +
             1) +
        kCellSpare;
    for (int c = 0; c + 1 < kColumns; ++c) {
        const int width =
            std::max(TW_Fields->horizontalHeader()->sectionSizeHint(c), widest[c] + margins);
        if (TW_Fields->columnWidth(c) != width) TW_Fields->setColumnWidth(c, width);
    }
    Btn_FitToFields->setEnabled(cut && Row_Keeps_Window(t, row));
}

bool ReceiveFieldPanel::Fit_To_Fields() {
    ReceiveTable& t = model_->table();
    const int row = Current_Row();
    if (!row || !Row_Keeps_Window(t, row)) return false;
    const int32_t pgn = Int_Or_Default(t.Cell(row, kColPGN), -1);
    std::optional<RowWindow> w = Table_Row_Window(t, row, 0);
    if (pgn < 0 || !w) return false;
    const int maxBytes =
        Is_Check_Set(t.Cell(row, kColTransportProtocol)) ? kTransportMaxBytes : kFastPacketMaxBytes;
    std::optional<RowWindow> fit =
        Fit_Window(Pick_Pgn_Layout(static_cast<uint32_t>(pgn)), *w, maxBytes);
    if (!fit) return false;
    const int at = ReceiveTableModel::Model_Row(row);
    model_->setData(model_->index(at, kColStartByte), QString::number(fit->startByte));
    model_->setData(model_->index(at, kColNumBytes), QString::number(fit->numBytes));
    return true;
}

void ReceiveFieldPanel::Show_Data_Map() {
    // The map gets a pointer to payloads_, which stays valid because exec returns before the panel
    // can go.
    TFData_Map map(st_, model_->table(), &payloads_, this);
    map.exec();
}

LastPayloads ReceiveFieldPanel::Payloads_For_Table() const {
    LastPayloads seen;
    const ReceiveTable& t = model_->table();
    for (int row = 1; row <= t.Used_Rows(); ++row)
        if (Is_Check_Set(t.Cell(row, kColFastPacket)) &&
            !Is_Check_Set(t.Cell(row, kColTransportProtocol)))
            seen.Expect_Fast_Packet(
                static_cast<uint32_t>(std::max(Int_Or_Default(t.Cell(row, kColPGN), 0), 0)));
    return seen;
}

void ReceiveFieldPanel::Take_Payloads(const LastPayloads& seen) {
    payloads_.Merge(seen);
    Refresh();
}

} // namespace cf::ui
