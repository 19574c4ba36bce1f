#pragma once
// The receive frame grid's model: a view of the core's ReceiveTable, which holds every cell.
// Column 0 shows the row number; columns 1 .. 10 are the table's data columns. Check columns
// show a tick for "Y" and store "Y" or "N" when clicked.

#include "core/editors/ReceiveTable.h"
#include "core/workspace/AppState.h"
#include "ui/editors/ReceiveRowNotes.h"

#include <QAbstractTableModel>
#include <QStringList>

namespace cf::ui {

class ReceiveDevices;

class ReceiveTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ReceiveTableModel(ReceiveTable& table, const AppState& st, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Model row of a table row (1 .. 250) and back.
    static int Model_Row(int tableRow) { return tableRow - 1; }
    static int Table_Row(int modelRow) { return modelRow + 1; }

    // The table's row moves, with the views told which cells changed.
    void Insert_Row(int tableRow);
    void Delete_Row(int tableRow);
    // The table was replaced or reloaded behind the model's back.
    void Reload();
    // The devices or the audit's findings changed: the Source Address cells and the row headers
    // are shown again (the current cell and the selection stay).
    void Devices_Changed();

    // Takes the column titles (kColumnTitleTexts) from the text table; they stay until the next
    // call, so a language chosen later does not change them.
    void Set_Titles();

    ReceiveTable& table() { return table_; }
    // The catalog's names and warnings for the rows, kept up to date with every change.
    const ReceiveRowNotes& notes() const { return notes_; }
    const AppState& state() const { return st_; }
    // The devices of the rows and the findings of the bus audit: the Source Address cell shows
    // the device beside the address ("35 \u00B7 Airmar DST200"; the address is what is edited),
    // the row's header a mark for findings. Null shows neither.
    void Set_Devices(const ReceiveDevices* devices) { devices_ = devices; }
    const ReceiveDevices* devices() const { return devices_; }

private:
    void Rows_Changed(int firstTableRow, int lastTableRow);

    ReceiveTable& table_;
    const AppState& st_;
    QStringList titles_;
    ReceiveRowNotes notes_;
    const ReceiveDevices* devices_ = nullptr;
};

} // namespace cf::ui
