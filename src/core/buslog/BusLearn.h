#pragma once
// Learning the receive table from a bus log: what the log holds for every PGN and source (frames,
// rate, the framing and length seen on the bus, beside the catalog's), the row the receive editor
// should get for it, and adding chosen rows to a table within the editor's limits.

#include "core/buslog/BusLog.h"
#include "core/catalog/PgnCatalog.h"
#include "core/editors/ReceiveTable.h"
#include "core/workspace/FileError.h"
#include "core/workspace/RCobDefFile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cf {

// What the log holds for one PGN from one source.
struct BusPgnSeen {
    uint32_t pgn = 0; // data page in bit 16
    uint8_t source = 0;
    uint8_t priority = 0;   // of the first frame
    bool addressed = false; // a PDU1 PGN: its frames go to one device (or to all, 255)
    uint64_t frames = 0;    // CAN frames, transport frames included
    uint64_t messages = 0;  // whole messages: frames, fast-packet sequences, transport sessions
    bool timed = false;     // the frames had times
    int64_t firstUs = 0, lastUs = 0;
    PgnFraming framing = PgnFraming::Single; // as seen on the bus; Mixed when it changes
    uint16_t minLength = 0, maxLength = 0;   // payload bytes of the messages, in that framing
    // The log wrote whole messages of this PGN: their framing is the catalog's, and their frames
    // are the ones that framing takes on the bus.
    bool framingFromCatalog = false;
    // Fast-packet messages the log cut short, at its start or its end (counted in `messages`);
    // the length of one cut at the end is the one its first frame announced.
    uint64_t incomplete = 0;

    // Messages per second between the first and the last; 0 when not known.
    double Rate() const;
};

// Lines of one kind that were skipped: how many, and the numbers of the first few.
struct SkippedLines {
    uint64_t count = 0;
    std::vector<uint64_t> firstLines; // at most kSkippedLinesKept, ascending
};
inline constexpr std::size_t kSkippedLinesKept = 20;

struct BusLogSummary {
    uint64_t lines = 0;           // lines read
    uint64_t frames = 0;          // frames of 29-bit identifiers taken
    uint64_t transportFrames = 0; // ISO transport frames that named no PGN of their own
    uint64_t wholeMessages = 0;   // lines of a whole message (their frames are in `frames`)
    std::array<SkippedLines, kLogSkipKinds> skipped{}; // indexed by LogSkip
    std::vector<BusPgnSeen> pgns; // by rate, highest first; then frames, PGN, source

    uint64_t Skipped_Count() const;
};

// Takes the lines of a log one by one. Memory grows with the number of different PGN and source
// pairs, never with the number of lines.
class BusLogLearner {
public:
    BusLogLearner();
    ~BusLogLearner();
    BusLogLearner(const BusLogLearner&) = delete;
    BusLogLearner& operator=(const BusLogLearner&) = delete;

    void Add_Line(std::string_view line, uint64_t lineNumber);
    // The same for a frame or a whole message already read; `lineNumber` is where a skip is
    // reported.
    void Add_Frame(const CanFrame& f, uint64_t lineNumber);
    void Add_Message(const N2kMessage& m, uint64_t lineNumber);
    // Counts a frame or line that gives nothing to learn, as a skipped line of that kind.
    void Add_Skip(LogSkip why, uint64_t lineNumber);

    BusLogSummary Summary() const;
    // The frames taken so far, as the summary counts them.
    uint64_t Frames() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

struct BusLogRead {
    BusLogSummary summary;
    FileStatus error; // the file could not be opened or read; the summary holds what was read
};

// Reads a whole log file.
BusLogRead Read_Bus_Log(const std::string& path);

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

// "fast packet, 47 bytes", "single frame, 3..8 bytes": the framing and length seen on the bus.
std::string Bus_Shape_Text(const BusPgnSeen& seen, const std::vector<std::string>* texts = nullptr);
// "fast packet, at least 43 bytes", or "not in the catalog" for null.
std::string Catalog_Shape_Text(const PgnInfo* info,
                               const std::vector<std::string>* texts = nullptr);

// "1234.5/s", "0.25/s", "-" when not known.
std::string Rate_Text(double perSecond);
// "8", "43", "9..17", "-" when none.
std::string Length_Text(uint16_t minLength, uint16_t maxLength);

} // namespace cf
