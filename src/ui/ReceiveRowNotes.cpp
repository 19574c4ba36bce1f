/*
 * Builds what the window tells about one row of the receive table: a tooltip, a status line and
 * the row's warnings. Tool_Tip and Status_Line read the PGN cell at each call, while the warnings
 * of the whole table are worked out once and reused for as long as fresh_ stays set.
 */
#include "ui/ReceiveRowNotes.h"

#include "core/catalog/PgnCatalog.h"
#include "core/workspace/NumberRule.h"

namespace cf::ui {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The PGN cell's number when it is a PGN (0 .. 0x1FFFF), else -1.
int Pgn_Number(const std::string& text) {
    // 131071 is the largest value accepted; 131072 gives -1, just as text without a usable number
    // does.
    int32_t v = Int_Or_Default(text, -1);
    return v >= 0 && v <= 0x1FFFF ? v : -1;
}

} // namespace

const std::vector<ConfigWarning>& ReceiveRowNotes::Warnings() const {
    if (!fresh_) {
        warnings_ = Receive_Warnings(table_);
        fresh_ = true;
    }
    return warnings_;
}

QStringList ReceiveRowNotes::Row_Warnings(int row) const {
    QStringList out;
    // A warning that concerns two rows is listed for both of them.
    for (const ConfigWarning& w : Warnings())
        if (w.row == row || w.otherRow == row) out << Q(w.text);
    return out;
}

QString ReceiveRowNotes::Tool_Tip(int row) const {
    const int pgn = Pgn_Number(table_.cell(row, kColPGN));
    // Without a valid PGN the tooltip stays empty, so the row's warnings do not appear in it
    // either.
    if (pgn < 0) return {};
    QStringList lines;
    const QString number = QStringLiteral("PGN %1 (%2)").arg(pgn).arg(Q(Pgn_Hex(pgn)));
    if (const PgnInfo* info = Find_Pgn(static_cast<uint32_t>(pgn))) {
        lines << number + QStringLiteral(": ") + Q(Pgn_Summary(*info));
        for (const char* name : info->names())
            lines << QString::fromUtf8(name);
    } else {
        lines << number + QStringLiteral(": unknown to the catalog");
    }
    for (const QString& w : Row_Warnings(row))
        lines << QStringLiteral("Warning: ") + w;
    return lines.join('\n');
}

QString ReceiveRowNotes::Status_Line(int row) const {
    const std::string& text = table_.cell(row, kColPGN);
    const int pgn = Pgn_Number(text);
    if (pgn < 0) return {};
    const QString head = QStringLiteral("Row %1: PGN %2 ").arg(row).arg(pgn);
    const PgnInfo* info = Find_Pgn(static_cast<uint32_t>(pgn));
    if (!info) return head + QStringLiteral("is unknown to the catalog");
    return head + Q(Pgn_Title(*info)) + QStringLiteral(" (") + Q(Pgn_Summary(*info)) +
           QStringLiteral(")");
}

} // namespace cf::ui
