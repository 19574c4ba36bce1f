#pragma once
// The receive table rows a bus log proposes: one for every PGN and source it holds, with marks and
// a note where the bus and the catalog disagree, and the table's row that has it already.

#include "core/buslog/BusLogLearner.h"
#include "core/catalog/PgnCatalog.h"
#include "core/editors/ReceiveTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cf {

// Where the bus and the catalog disagree, or the catalog does not know the PGN.
enum LearnMark : unsigned {
    kMarkNone = 0,
    kMarkNotInCatalog = 1,
    kMarkFramingDiffers = 2,
    kMarkLengthDiffers = 4,
    kMarkFramingFromCatalog = 8, // the log held whole messages: the framing is the catalog's
    kMarkIncomplete = 16,        // a fast-packet message was cut short by the log's start or end
};

// The row proposed for one PGN and source of the log.
struct LearnProposal {
    BusPgnSeen seen;
    const PgnInfo* catalog = nullptr; // null when the catalog does not know the PGN
    unsigned marks = kMarkNone;
    std::string note;    // what the marks mean, e.g. "bus: fast packet, catalog: single frame"
    ReceiveEntry row;    // PGN, source, framing boxes, Start Byte 1, Num Bytes, Mnemonic
    int bufferBytes = 0; // what the row takes of the receive buffer
    int inTableRow = 0;  // the table's row with the same PGN and source, 0 when none
};

// The proposals for what a log holds, in the summary's order (by rate). With a table, rows
// already there are found (the same PGN and source address by the number rule).
// The notes come from the text table `texts` (English without one).
std::vector<LearnProposal> Learn_Proposals(const BusLogSummary& summary,
                                           const ReceiveTable* table = nullptr,
                                           const std::vector<std::string>* texts = nullptr);

// The table's row among those in use with this PGN and source address (by the number rule), 0
// when none.
int Learned_Row_In_Table(const ReceiveTable& table, uint32_t pgn, uint8_t source);

} // namespace cf
