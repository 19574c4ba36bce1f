#pragma once
// What the catalog says about the rows of the receive table: each row's PGN name for its tooltip
// and the status line, and the warnings that concern it. Computed from the table when asked
// after a change, so every view of the rows agrees.

#include "core/catalog/ConfigWarnings.h"
#include "core/editors/ReceiveTable.h"
#include "core/workspace/AppState.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace cf::ui {

class ReceiveRowNotes {
public:
    // The texts come from the text table of `st`.
    ReceiveRowNotes(const ReceiveTable& table, const AppState& st) : table_(table), st_(st) {}

    // The table changed: the next question recomputes the warnings.
    void Invalidate() { fresh_ = false; }

    const std::vector<ConfigWarning>& Warnings() const;
    // The texts of the warnings that concern the row (a duplicate concerns both of its rows).
    QStringList Row_Warnings(int row) const;
    bool Has_Warning(int row) const { return !Row_Warnings(row).isEmpty(); }

    // The row's tooltip: the PGN, its names and figures, then the row's warnings; empty for a row
    // without a PGN.
    QString Tool_Tip(int row) const;
    // One line for the status line: "Row 3: PGN 130306 Wind Data (single frame, 8 bytes, every
    // 100 ms)" or "Row 3: PGN 12345 is unknown to the catalog"; empty for a row without a PGN.
    QString Status_Line(int row) const;

private:
    const ReceiveTable& table_;
    const AppState& st_;
    mutable std::vector<ConfigWarning> warnings_;
    mutable bool fresh_ = false;
};

} // namespace cf::ui
