/*
 * Checks the receive table row by row and turns a failure into a message and a column to point at.
 * Controllo_dati walks the rows in use from row 1, adds up their buffer bytes and stops at the
 * first broken rule. windowOf decides whether a row is multi-frame; the start and count limits and
 * Row_Buffer_Size both follow from it. Receive_Check_Message and Check_Failure_Column then tell a
 * cell problem from a row rule by its nonzero column.
 */
#include "core/editors/ReceiveChecks.h"

#include "core/editors/BufferLayout.h"
#include "core/editors/Framing.h"
#include "core/editors/ReceiveCellRules.h"
#include "core/workspace/NumberRule.h"

#include <algorithm>

namespace cf {

namespace {

bool inRange(int64_t v, int64_t lo, int64_t hi) {
    return v >= lo && v <= hi;
}

// The part of the data a multi-frame row keeps: the start byte must lie in 1..lastStart and
// start + count may reach at most end. Sums are taken in 64 bits, so a huge count cannot wrap.
struct DataWindow {
    int64_t lastStart;
    int64_t end;
    int startText;
    int windowText;
};
// The end is exclusive: start 1 with a count of kTransportMaxBytes sums to exactly end and passes,
// while start 2 with the same count is one byte too many.
constexpr DataWindow kTransportProtocol{kTransportMaxBytes, kTransportMaxBytes + 1,
                                        kTextTpStartByte, kTextTpWindow};
constexpr DataWindow kFastPacket{kFastPacketMaxBytes, kFastPacketMaxBytes + 1, kTextFpStartByte,
                                 kTextFpWindow};

// The window that applies to a row: transport protocol wins when both boxes are ticked.
const DataWindow* windowOf(const ReceiveTable& t, int row) {
    if (Is_Check_Set(t.Cell(row, kColTransportProtocol))) return &kTransportProtocol;
    if (Is_Check_Set(t.Cell(row, kColFastPacket))) return &kFastPacket;
    return nullptr;
}

int32_t number(const ReceiveTable& t, int row, int column) {
    return Int_Or_Default(t.Cell(row, column), -1);
}

} // namespace

int32_t Row_Buffer_Size(const ReceiveTable& t, int row) {
    return static_cast<int32_t>(
        Buffer_Slice_Size(windowOf(t, row) != nullptr, number(t, row, kColNumBytes)));
}

std::optional<ReceiveCheckFailure> Controllo_dati(const ReceiveTable& t) {
    int64_t total = 0;
    const int used = t.Used_Rows();
    for (int row = 1; row <= used; ++row) {
        auto fail = [row](int text) { return ReceiveCheckFailure{row, text}; };
        // Cell problems come before the number rules and carry their own column and argument;
        // fail() leaves the column 0.
        for (int c = 1; c <= kReceiveColumns; ++c)
            if (std::optional<CellProblem> p = Cell_Problem(c, t.Cell(row, c)))
                return ReceiveCheckFailure{row, p->text, c, std::move(p->arg)};
        if (!inRange(number(t, row, kColPGN), 0, 0x1FFFF)) return fail(kTextPgnRange);
        if (!inRange(number(t, row, kColSourceAddress), 0, 255)) return fail(kTextSourceAddress);
        if (const DataWindow* w = windowOf(t, row)) {
            const int64_t start = number(t, row, kColStartByte);
            const int64_t count = number(t, row, kColNumBytes);
            if (!inRange(start, 1, w->lastStart)) return fail(w->startText);
            if (count < 1 || start + count > w->end) return fail(w->windowText);
        }
        // Added after the window check, so a multi-frame row brings at least 1 byte and cannot
        // lower the sum. 250 single-frame rows take 250 * 8 = 2000 bytes, which still fits, as
        // only a larger total fails.
        total += Row_Buffer_Size(t, row);
        if (total > kReceiveBufferBytes) return fail(kTextBufferFull);
        if (Is_Check_Set(t.Cell(row, kColOnRequest)) &&
            !inRange(number(t, row, kColTime), 0, 10000000))
            return fail(kTextOnRequestTime);
    }
    return std::nullopt;
}

int64_t Receive_Buffer_Total(const ReceiveTable& t) {
    const std::vector<BufferSlice> slices = Buffer_Layout(t);
    // The last slice's offset plus its size is the total; a negative size is taken as 0.
    return slices.empty() ? 0 : slices.back().offset + std::max<int64_t>(slices.back().size, 0);
}

std::string Receive_Check_Message(const AppState& st, const ReceiveCheckFailure& f) {
    std::string rule = st.Text(f.text);
    // The argument goes into the rule first, and the finished rule then goes into the cell text
    // after the column's title.
    if (f.column >= 1 && f.column <= kReceiveColumns)
        rule = Fill_Text(st.Text(kTxErrCell),
                         {st.Text(kColumnTitleTexts[f.column]), Fill_Text(rule, {f.arg})});
    return st.Text(kTextErrorInRow) + std::to_string(f.row) + rule;
}

int Check_Failure_Column(const ReceiveCheckFailure& f) {
    if (f.column >= 1 && f.column <= kReceiveColumns) return f.column;
    switch (f.text) {
    case kTextSourceAddress:
        return kColSourceAddress;
    case kTextTpStartByte:
    case kTextFpStartByte:
        return kColStartByte;
    case kTextTpWindow:
    case kTextFpWindow:
    case kTextBufferFull: // the row that went over: its size is its Num Bytes (or 8)
        return kColNumBytes;
    case kTextOnRequestTime:
        return kColTime;
    default:
        return kColPGN;
    }
}

} // namespace cf
