#pragma once
// The checks of the receive frame table editor and the receive buffer they guard.

#include "core/editors/ReceiveTable.h"
#include "core/lang/TextTable.h"
#include "core/workspace/AppState.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace cf {

// Text indices of the row checks. A message is kTxErrorInRow, the row number, then the rule's text.
inline constexpr int kTextErrorInRow = kTxErrorInRow;
inline constexpr int kTextPgnRange = kTxErrPgn;
inline constexpr int kTextSourceAddress = kTxErrSourceAddress;
inline constexpr int kTextTpStartByte = kTxErrTpStartByte;
inline constexpr int kTextTpWindow = kTxErrTpWindow;
inline constexpr int kTextFpStartByte = kTxErrFpStartByte;
inline constexpr int kTextFpWindow = kTxErrFpWindow;
inline constexpr int kTextBufferFull = kTxErrBufferFull;
inline constexpr int kTextOnRequestTime = kTxErrOnRequestTime;
inline constexpr int kTextDeleteRowQuestion = kTxDeleteRowQuestion;

// The device's receive buffer, in bytes.
inline constexpr int64_t kReceiveBufferBytes = 2000;

struct ReceiveCheckFailure {
    ReceiveCheckFailure(int row_, int text_, int column_ = 0, std::string arg_ = {})
        : row(row_), text(text_), column(column_), arg(std::move(arg_)) {}
    int row;  // 1 .. 250
    int text; // text index of the rule that failed (kTextPgnRange .. kTextOnRequestTime), or of
              // a cell the file cannot hold (Cell_Problem: kTxCellTooLong ...)
    int column = 0;  // the cell's column, for a cell the file cannot hold
    std::string arg; // what the cell's problem names
    bool operator==(const ReceiveCheckFailure&) const = default;
};

// Checks the rows in use (those above the first row with an empty PGN) in order and gives the
// first failure, or nothing when every row passes. Every cell of a row must first be one the
// file can hold (Cell_Problem). Every number is read by the number rule with default -1, so a
// text that is not a number fails its range. Columns the editor hides are checked all the same.
std::optional<ReceiveCheckFailure> Controllo_dati(const ReceiveTable& t);

// The bytes a row takes in the receive buffer: 8 for a single-frame row; the Num Bytes value
// (by the number rule, -1 when not a number) when Transport Protocol or Fast Packet is ticked.
int32_t Row_Buffer_Size(const ReceiveTable& t, int row);

// The bytes the rows in use take in the receive buffer, the sum the check compares with
// kReceiveBufferBytes. A row whose Num Bytes is not a valid number counts as 0.
int64_t Receive_Buffer_Total(const ReceiveTable& t);

// The message the editor shows for a failure, e.g. "Error in row 7!! Source Address must be
// between 0 and 255" or "Error in row 7!! Mnemonic longer than 255 characters", from the text
// table.
std::string Receive_Check_Message(const AppState& st, const ReceiveCheckFailure& f);

// The column of the cell a failure is about: the cell the file cannot hold, the source address,
// the start byte, the number of bytes (also for the buffer total), the time, or the PGN.
int Check_Failure_Column(const ReceiveCheckFailure& f);

} // namespace cf
