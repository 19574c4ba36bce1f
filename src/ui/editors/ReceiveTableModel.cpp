/*
 * Presents the receive table to Qt views as a grid and writes their edits back. Cells are read
 * from the table on each request, and row warnings, devices and audit findings are merged in only
 * for display. Table rows count from 1 and model rows from 0, so indexes are converted on the way
 * in and out. Edits made through the model announce themselves with dataChanged, while a change
 * made directly in the table needs Reload; both signals mark the cached warnings as stale.
 */
#include "ui/editors/ReceiveTableModel.h"

#include "core/catalog/DataMap.h"
#include "ui/editors/ReceiveDevices.h"
#include "ui/shared/WindowKit.h"

#include "core/lang/TextTable.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

namespace cf::ui {

namespace {
// One tooltip per column, column 0 first.
static_assert(kTxTipMnemonic - kTxTipRowNumber == kReceiveColumns);
} // namespace

// The model connects to its own signals before a view or another object can. Qt runs direct
// connections in the order they were made, so the warnings are already stale when a later receiver
// asks for them.
ReceiveTableModel::ReceiveTableModel(ReceiveTable& table, const AppState& st, QObject* parent)
    : QAbstractTableModel(parent), table_(table), st_(st), notes_(table, st) {
    Set_Titles();
    // Every change of the table passes through one of these.
    connect(this, &QAbstractItemModel::dataChanged, this, [this] { notes_.Invalidate(); });
    connect(this, &QAbstractItemModel::modelReset, this, [this] { notes_.Invalidate(); });
}

int ReceiveTableModel::rowCount(const QModelIndex& parent) const {
    // The grid is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : kReceiveRows;
}

int ReceiveTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kReceiveColumns + 1;
}

QVariant ReceiveTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = Table_Row(index.row());
    const int col = index.column();
    // Answered before the columns are told apart, so every cell of a row shows the same tooltip.
    if (role == Qt::ToolTipRole) {
        const QString tip = notes_.Tool_Tip(row);
        return tip.isEmpty() ? QVariant() : tip;
    }
    // Column 0 is no cell of the table, whose data columns start at 1, so it has to be finished
    // before the cell is read.
    if (col == 0) {
        if (role == Qt::DisplayRole) return row;
        if (role == Qt::DecorationRole && notes_.Has_Warning(row))
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        if (role == Qt::BackgroundRole) return QApplication::palette().brush(QPalette::Button);
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
        return {};
    }
    const std::string& text = table_.Cell(row, col);
    // No text is returned for a check column, so the view draws the tick box without a "Y" or "N"
    // beside it.
    if (Is_Check_Column(col)) {
        if (role == Qt::CheckStateRole) return Is_Check_Set(text) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    // The device label is added for display only. An editor asks for EditRole and gets the bare
    // address, so the label cannot be written back into the table.
    if (role == Qt::DisplayRole && col == kColSourceAddress && devices_)
        if (const RowDevice* d = devices_->Device(table_, row))
            return QStr(text) + QStringLiteral(" \u00B7 ") + QStr(d->Label());
    if (role == Qt::DisplayRole || role == Qt::EditRole) return QStr(text);
    return {};
}

bool ReceiveTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() == 0) return false;
    const int row = Table_Row(index.row());
    const int col = index.column();
    // Each kind of column takes one role only: a tick arrives as a check state, where anything but
    // Checked stores "N", and other cells arrive as edited text.
    if (Is_Check_Column(col)) {
        if (role != Qt::CheckStateRole) return false;
        const bool ticked = value.toInt() == Qt::Checked;
        table_.Set_Cell(row, col, ticked ? "Y" : "N");
    } else {
        if (role != Qt::EditRole) return false;
        table_.Set_Cell(row, col, value.toString().toStdString());
    }
    emit dataChanged(index, index, {role});
    // The row's header marks a window that cuts a field.
    emit headerDataChanged(Qt::Vertical, index.row(), index.row());
    return true;
}

// Check columns are not editable, which keeps a text editor from opening on them; their ticks
// reach setData through the check state.
Qt::ItemFlags ReceiveTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    if (index.column() == 0) return Qt::ItemIsEnabled;
    if (Is_Check_Column(index.column()))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant ReceiveTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        // The row numbers, as column 0 shows them: a view that keeps them in sight while it
        // scrolls sideways shows them in its vertical header.
        if (section < 0 || section >= kReceiveRows) return {};
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
            // A mark on a row whose window cuts a field that carries a value, and one on a row
            // the bus audit has findings for.
            const std::vector<std::string_view> cut = Cut_Value_Fields(table_, Table_Row(section));
            const RowAudit* audit =
                devices_ ? devices_->Findings(table_, Table_Row(section)) : nullptr;
            // A row without marks shows just what column 0 gives: its number, or its tooltip when
            // that is asked for.
            if (cut.empty() && !audit) return data(index(section, 0), role);
            // Marks are appended in a fixed order. Row 3 with both findings and a cut field reads
            // "3", then the flag, then the scissors; its tooltip lists the row's own text, one
            // line per finding, then the cut fields.
            QString shown = data(index(section, 0), role).toString();
            if (audit) {
                if (role == Qt::DisplayRole) {
                    shown += QStringLiteral(" \u2691");
                } else {
                    for (const AuditFinding& f : audit->findings)
                        shown +=
                            (shown.isEmpty() ? QString() : QStringLiteral("\n")) + QStr(f.text);
                }
                // Past this point at least one field is cut, so the scissors and the list of names
                // always have a reason.
                if (cut.empty()) return shown;
            }
            if (role == Qt::DisplayRole) return shown + QStringLiteral(" \u2702");
            QStringList names;
            for (std::string_view n : cut)
                names << QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size()));
            const QString mark = Tx(st_, kTxMapCutMark, {names.join(QStringLiteral(", "))});
            return shown.isEmpty() ? mark : shown + QLatin1Char('\n') + mark;
        }
        if (role == Qt::DecorationRole || role == Qt::TextAlignmentRole)
            return data(index(section, 0), role);
        return {};
    }
    // The last section is kReceiveColumns itself, because the row number column comes before the
    // data columns.
    if (section < 0 || section > kReceiveColumns) return {};
    if (role == Qt::DisplayRole) return titles_.value(section);
    // The title (which a longer translation may not fit), then what the column means.
    if (role == Qt::ToolTipRole)
        return titles_.value(section) + QLatin1Char('\n') + Tx(st_, kTxTipRowNumber + section);
    return {};
}

void ReceiveTableModel::Set_Titles() {
    titles_.clear();
    for (int c = 0; c <= kReceiveColumns; ++c)
        titles_ << Tx(st_, kColumnTitleTexts[c]);
    emit headerDataChanged(Qt::Horizontal, 0, kReceiveColumns);
}

// Both table rows are included. Sending dataChanged also marks the warnings as stale, so callers
// need not do it.
void ReceiveTableModel::Rows_Changed(int firstTableRow, int lastTableRow) {
    emit dataChanged(index(Model_Row(firstTableRow), 1),
                     index(Model_Row(lastTableRow), kReceiveColumns));
}

// The grid has a fixed number of rows, so this is announced as changed cells and not as an
// inserted row. Inserting at table row 5 reports model row 4 through the last one, since every row
// from there on may hold other cells.
void ReceiveTableModel::Insert_Row(int tableRow) {
    if (tableRow < 1 || tableRow > kReceiveRows) return;
    table_.Grid_Insert_Row(tableRow);
    Rows_Changed(tableRow, kReceiveRows);
}

void ReceiveTableModel::Delete_Row(int tableRow) {
    if (tableRow < 1 || tableRow > kReceiveRows) return;
    table_.Grid_Delete_Row(tableRow);
    Rows_Changed(tableRow, kReceiveRows);
}

// No cell of the table changes here, only what is shown beside the address. The undo recorder also
// hears this signal, but it compares cells and adds no step when none differ.
void ReceiveTableModel::Devices_Changed() {
    emit dataChanged(index(0, kColSourceAddress), index(kReceiveRows - 1, kColSourceAddress),
                     {Qt::DisplayRole});
    emit headerDataChanged(Qt::Vertical, 0, kReceiveRows - 1);
}

// The table has already changed when this is called, so nothing happens between the two calls; the
// pair only makes the views read everything again. A reset also drops a view's selection and
// current cell, which the caller has to restore if it wants them kept.
void ReceiveTableModel::Reload() {
    beginResetModel();
    endResetModel();
}

} // namespace cf::ui
