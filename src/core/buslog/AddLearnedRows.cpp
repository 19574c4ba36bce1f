/*
 * Adds chosen proposals to a receive table and forecasts the result. Add_Learned_Rows writes a
 * proposal into the next free row, runs the editor's check over the whole table and empties the
 * row again if the check fails. Learn_Total does the same on a copy and then counts the proposals
 * left out for a limit as well, so forecast and real addition follow the same rules.
 */
#include "core/buslog/AddLearnedRows.h"

#include "core/editors/BufferLayout.h"
#include "core/editors/ReceiveChecks.h"
#include "core/lang/TextTable.h"

#include <optional>

namespace cf {

namespace {

bool rowEmpty(const ReceiveTable& t, int row) {
    for (int c = 1; c <= kReceiveColumns; ++c)
        if (!t.Cell(row, c).empty()) return false;
    return true;
}

} // namespace

// Stops at the first row that holds anything. With 10 rows in use, 11 and 12 empty and 13 filled,
// the result is 2, whatever is free after row 13.
int Free_Rows_After_Table(const ReceiveTable& table) {
    int free = 0;
    for (int r = table.Used_Rows() + 1; r <= kReceiveRows && rowEmpty(table, r); ++r)
        ++free;
    return free;
}

LearnAddResult Add_Learned_Rows(ReceiveTable& table, const std::vector<LearnProposal>& proposals,
                                const std::vector<std::size_t>& chosen,
                                const std::vector<std::string>* texts) {
    LearnAddResult res;
    // Checked once, before anything is added. Otherwise an old fault would show up in the check
    // after Set_Row and be blamed on the proposal. The answer stays valid, since a row that fails
    // the check is taken out again.
    const std::optional<ReceiveCheckFailure> tableFails = Controllo_dati(table);
    int next = table.Used_Rows() + 1;
    // With 10 rows in use and 2 free, `next` starts at 11 and `end` is 13.
    const int end = next + Free_Rows_After_Table(table); // first row that is not free
    for (std::size_t i : chosen) {
        // An index past the proposals is skipped without an entry in either list.
        if (i >= proposals.size()) continue;
        const LearnProposal& p = proposals[i];
        auto leaveOut = [&](LearnReason reason, std::string why, int row = 0) {
            res.leftOut.push_back({i, std::move(why), reason, row});
        };
        // Searches the table as it stands now, rows added by earlier turns included. Rows count
        // from 1, so 0 means not found.
        if (int row = Learned_Row_In_Table(table, p.seen.pgn, p.seen.source)) {
            leaveOut(LearnReason::InTable,
                     Fill_Text(Text_Of(texts, kTxWhyInRow), {std::to_string(row)}), row);
            continue;
        }
        if (tableFails) {
            leaveOut(LearnReason::TableFails, Text_Of(texts, kTxWhyTableFails), tableFails->row);
            continue;
        }
        if (next >= end) {
            if (next > kReceiveRows)
                leaveOut(LearnReason::NoRowLeft, Text_Of(texts, kTxWhyNoRowLeft));
            else
                leaveOut(LearnReason::RowNotEmpty,
                         Fill_Text(Text_Of(texts, kTxWhyRowNotEmpty), {std::to_string(next)}),
                         next);
            continue;
        }
        table.Set_Row(next, p.row);
        if (std::optional<ReceiveCheckFailure> f = Controllo_dati(table)) {
            // Taken before the row is emptied, because the message gives the size with the
            // proposal in it.
            const int64_t total = Receive_Buffer_Total(table);
            // The row was empty before, so an empty entry restores it. `next` does not move, and
            // the following proposal tries the same row.
            table.Set_Row(next, ReceiveEntry{});
            if (f->text == kTextBufferFull)
                leaveOut(LearnReason::BufferFull,
                         Fill_Text(Text_Of(texts, kTxWhyBuffer),
                                   {std::to_string(total), std::to_string(kReceiveBufferBytes)}));
            else
                leaveOut(LearnReason::Refused, Text_Of(texts, kTxWhyRefused), f->row);
            continue;
        }
        res.added.push_back({i, next});
        ++next;
    }
    return res;
}

LearnTotal Learn_Total(const ReceiveTable& table, const std::vector<LearnProposal>& proposals,
                       const std::vector<std::size_t>& chosen,
                       const std::vector<std::string>* texts) {
    ReceiveTable copy = table;
    const LearnAddResult dry = Add_Learned_Rows(copy, proposals, chosen, texts);
    LearnTotal t;
    // Counted from the original table, not the copy, whose added rows would then be counted twice
    // by the loop below.
    t.bytes = Receive_Buffer_Total(table);
    t.rows = table.Used_Rows();
    for (const LearnAdded& a : dry.added) {
        t.bytes += proposals[a.proposal].bufferBytes;
        ++t.rows;
    }
    // What is left out for a limit counts too: the total is the table with every chosen row.
    const LearnLeftOut* first = nullptr; // the first left out for a limit
    bool noRow = false;
    for (const LearnLeftOut& l : dry.leftOut) {
        // Its bytes and row are already in the totals.
        if (l.reason == LearnReason::InTable) continue;
        t.bytes += proposals[l.proposal].bufferBytes;
        ++t.rows;
        if (!first) first = &l;
        noRow = noRow || l.reason == LearnReason::NoRowLeft || l.reason == LearnReason::RowNotEmpty;
    }
    if (!first) return t;
    const int free = Free_Rows_After_Table(table);
    // A failing table comes first, as it blocks every new row. Then the totals decide: 1990 bytes
    // and a proposal of 18 make 2008, over the 2000, so the buffer is named even if a row was also
    // lacking.
    if (first->reason == LearnReason::TableFails)
        t.problem = Fill_Text(Text_Of(texts, kTxProblemCheck), {std::to_string(first->row)});
    else if (t.bytes > kReceiveBufferBytes)
        t.problem =
            Fill_Text(Text_Of(texts, kTxProblemBuffer), {std::to_string(kReceiveBufferBytes)});
    else if (t.rows > kReceiveRows)
        t.problem = Fill_Text(Text_Of(texts, kTxProblemRows), {std::to_string(kReceiveRows)});
    else if (noRow)
        t.problem = free == 1 ? Text_Of(texts, kTxProblemOneFree)
                              : Fill_Text(Text_Of(texts, kTxProblemFree), {std::to_string(free)});
    else
        t.problem = first->why;
    return t;
}

} // namespace cf
