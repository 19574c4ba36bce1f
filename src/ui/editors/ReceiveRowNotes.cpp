/*
 * Looks up the PGN cell of a receive table row in the catalog and turns the result into tooltip
 * and status texts, and picks out the warnings that concern a row. The warnings are computed for
 * the whole table at once and cached until Invalidate is called; the tooltip and the row queries
 * filter that one list. The status line reads only the table and the catalog, so it never triggers
 * that computation.
 */
#include "ui/editors/ReceiveRowNotes.h"

#include "core/catalog/PgnCatalog.h"
#include "core/workspace/NumberRule.h"
#include "ui/shared/WindowKit.h"

namespace cf::ui {

namespace {

// The PGN cell's number when it is a PGN (0 .. 0x1FFFF), else -1.
int Pgn_Number(const std::string& text) {
    // The upper bound is included: 131071 (0x1FFFF) is kept, 131072 gives -1.
    int32_t v = Int_Or_Default(text, -1);
    return v >= 0 && v <= 0x1FFFF ? v : -1;
}

} // namespace

const std::vector<ConfigWarning>& ReceiveRowNotes::Warnings() const {
    // Many cells ask for their row's warnings while a grid is painted, so the list is built once
    // per change.
    if (!fresh_) {
        warnings_ = Receive_Warnings(table_);
        fresh_ = true;
    }
    return warnings_;
}

QStringList ReceiveRowNotes::Row_Warnings(int row) const {
    QStringList out;
    for (const ConfigWarning& w : Warnings())
        if (w.row == row || w.otherRow == row) out << QStr(Config_Warning_Text(w, &st_.Texts));
    return out;
}

QString ReceiveRowNotes::Tool_Tip(int row) const {
    const int pgn = Pgn_Number(table_.Cell(row, kColPGN));
    if (pgn < 0) return {};
    QStringList lines;
    const QString number = QString::number(pgn), hex = QStr(Pgn_Hex(pgn));
    if (const PgnInfo* info = Find_Pgn(static_cast<uint32_t>(pgn))) {
        lines << Tx(st_, kTxPgnTip, {number, hex, QStr(Pgn_Summary(*info, &st_.Texts))});
        for (const char* name : info->Names())
            lines << QString::fromUtf8(name);
    } else {
        lines << Tx(st_, kTxPgnTipUnknown, {number, hex});
    }
    for (const QString& w : Row_Warnings(row))
        lines << Tx(st_, kTxWarningPrefix) + QLatin1Char(' ') + w;
    return lines.join('\n');
}

QString ReceiveRowNotes::Status_Line(int row) const {
    const std::string& text = table_.Cell(row, kColPGN);
    const int pgn = Pgn_Number(text);
    if (pgn < 0) return {};
    const QString rowText = QString::number(row), number = QString::number(pgn);
    const PgnInfo* info = Find_Pgn(static_cast<uint32_t>(pgn));
    if (!info) return Tx(st_, kTxRowStatusUnknown, {rowText, number});
    return Tx(st_, kTxRowStatus,
              {rowText, number, QStr(Pgn_Title(*info)), QStr(Pgn_Summary(*info, &st_.Texts))});
}

} // namespace cf::ui
