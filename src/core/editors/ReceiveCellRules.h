#pragma once
// What a cell of the receive table may hold, so that every table written reads back the same:
// UTF-8 text without the characters XML 1.0 cannot hold, and of a bounded length. Every way into
// the table checks its cells here: CSV import, paste, the editor's OK and every save.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cf {

// The Mnemonic is the user's label of the row: no device image holds it, and a grid column or a
// spreadsheet cell shows far less than this.
inline constexpr size_t kMaxMnemonicChars = 255;
// Every other cell holds a number or a check: the longest number the number rule reads takes 11
// characters ("-2147483648"), leaving room for leading blanks and zeros.
inline constexpr size_t kMaxCellChars = 32;

// The most characters (not bytes) a data column (1 .. 10) holds.
size_t Max_Cell_Chars(int column);

// Why a cell's text cannot be stored: its text index (kTxCellTooLong, kTxCellControl,
// kTxNotUtf8) and what the text's "%1" names (the bound, the character as U+XXXX).
struct CellProblem {
    int text = 0;
    std::string arg;
    bool operator==(const CellProblem&) const = default;
};
std::optional<CellProblem> Cell_Problem(int column, std::string_view text);

// At most `maxBytes` bytes of the text for a message, not cutting a character, with control
// characters as \xNN, quotes and backslashes escaped, and "..." when it was cut.
std::string Text_Excerpt(std::string_view text, size_t maxBytes = 40);

} // namespace cf
