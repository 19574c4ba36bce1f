#pragma once
// Adding chosen proposals of a bus log to a receive table within the editor's limits, and what the
// table would hold with them before they are added.

#include "core/buslog/LearnProposals.h"
#include "core/editors/ReceiveTable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cf {

// The rows that take new rows: the completely empty rows right after the rows in use (a row after
// a row whose PGN is empty would be lost on saving).
int Free_Rows_After_Table(const ReceiveTable& table);

struct LearnAdded {
    std::size_t proposal; // index in the proposals
    int row;              // table row it went to
};
// Why a chosen proposal was not added.
enum class LearnReason : uint8_t {
    TableFails,  // the table fails the editor's check already; `row` is the failing row
    InTable,     // its PGN and source are in `row` already
    NoRowLeft,   // the 250 rows are all taken
    RowNotEmpty, // `row`, after the table's rows in use, is not empty
    BufferFull,  // the receive buffer would hold more than its 2000 bytes
    Refused,     // the editor's check refuses the table with it, `row` failing, for another rule
};
struct LearnLeftOut {
    std::size_t proposal;
    std::string why; // "already in row 3", "the receive buffer would hold 2008 of 2000 bytes", ...
    LearnReason reason = LearnReason::Refused;
    int row = 0; // the row the reason names
};
struct LearnAddResult {
    std::vector<LearnAdded> added;
    std::vector<LearnLeftOut> leftOut;
};

// Adds the chosen proposals, in the order given, to the first free rows of the table. Rows
// already there never change. A proposal is left out, with the reason, when its PGN and source
// are in the table, when no free row is left, or when the table would fail the editor's check
// with it (the receive buffer's 2000 bytes included); the next ones are still tried. A table that
// already fails the check gets nothing.
LearnAddResult Add_Learned_Rows(ReceiveTable& table, const std::vector<LearnProposal>& proposals,
                                const std::vector<std::size_t>& chosen,
                                const std::vector<std::string>* texts = nullptr);

// What the table would hold with the chosen proposals, before adding them: Add_Learned_Rows on a
// copy of the table. The receive buffer's bytes and the rows in use count every chosen proposal
// that is not in the table yet, those that would be left out included; `problem` says why they
// cannot all be added (empty when they can): the table fails the check already, the buffer's 2000
// bytes, the 250 rows, or a row after the table in the way.
struct LearnTotal {
    int64_t bytes = 0;
    int rows = 0;
    std::string problem;
};
LearnTotal Learn_Total(const ReceiveTable& table, const std::vector<LearnProposal>& proposals,
                       const std::vector<std::size_t>& chosen,
                       const std::vector<std::string>* texts = nullptr);

} // namespace cf
