#pragma once
// Receive table rows as delimited text: CSV files (RFC 4180, UTF-8, a header naming the
// columns) and the tab-separated text spreadsheets put on the clipboard. Reading checks every
// cell by the editor's rules and names each failure by its line and field; nothing is half read.

#include "core/editors/ReceiveTable.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cf {

// One record of the text, and the line it starts on (1-based).
struct DelimitedRecord {
    int line = 0;
    std::vector<std::string> fields;
};

// Why a text or a row of it is refused.
struct DelimitedFailure {
    int line = 0;    // 1-based line of the text (a record's first line)
    int field = 0;   // 1-based field of the record; 0 when the whole record or text is meant
    int column = 0;  // the table column concerned (kColPGN ...), 0 when none
    int text = 0;    // text index of the reason
    std::string arg; // what the reason names (a header, a number), when it has a "%1"
    bool operator==(const DelimitedFailure&) const = default;
};

// Splits the text into records of fields separated by `sep`, lines ended by CR LF or LF. A
// field in double quotes may hold the separator, line breaks and doubled quotes. `strict`
// (CSV) refuses a quote inside an unquoted field; otherwise (the clipboard) it is kept as a
// character. A leading UTF-8 byte-order mark is skipped; text that is not UTF-8 is refused.
// Empty lines give no record.
struct DelimitedRead {
    std::vector<DelimitedRecord> records;
    std::optional<DelimitedFailure> failure;
};
DelimitedRead Read_Delimited(std::string_view text, char sep, bool strict);

// One record as a line ending in CR LF; a field holding the separator, a quote, CR or LF is
// quoted, its quotes doubled.
std::string Delimited_Line(const std::vector<std::string>& fields, char sep);

// The English title of a data column (1 .. 10), as the CSV header names it: "PGN", "Source
// Address", ...
std::string Receive_Column_Title(int column);
// The column a header names: a title of `titles` (in column order 1 .. 10, the editor's
// language), an English title or the attribute name in RCobDef.xml ("ID_DEV"), letter case
// and surrounding blanks ignored; 0 when none.
int Receive_Column_Named(std::string_view name, const std::vector<std::string>& titles = {});

// The rows, each a full set of the ten data columns.
using ReceiveRowCells = std::vector<std::string>; // index 0 is column 1

// The texts of a check cell that are written out and read back as they are: "Y", "N", nothing,
// and the hand-written "y" (which the editor counts as clear and the device images as set).
bool Is_Written_Check_Value(std::string_view v);

// The cells of rows first .. last, as they are written out: a check cell holding any other text
// (clear for the editor and the images alike) as "N".
std::vector<ReceiveRowCells> Receive_Rows(const ReceiveTable& t, int first, int last);

// Reads rows from records by a header or in column order, and checks each row alone by the
// editor's rules (the total of the buffer is left to the whole table): every failure, in
// order. `header`: the first record names the columns (any order; an unknown or repeated name
// is refused, and so is a header without PGN or Source Address); the other columns it lacks get
// the values a row of RCobDef.xml gets without them. Every cell must be one the file can hold
// (Cell_Problem), a check cell one of Is_Written_Check_Value. Without
// a header the fields are the columns 1, 2, 3 ... in order. More than `maxRows` rows are
// refused.
struct ReceiveRowsRead {
    std::vector<ReceiveRowCells> rows;
    std::vector<int> lines; // the line each row starts on
    std::vector<DelimitedFailure> failures;
};
ReceiveRowsRead Receive_Rows_From_Records(const std::vector<DelimitedRecord>& records, bool header,
                                          int maxRows, const std::vector<std::string>& titles = {});

// True when the record names columns only (every non-empty field a column name), at least one.
bool Is_Receive_Header(const DelimitedRecord& r, const std::vector<std::string>& titles = {});

// The table's rows in use as CSV: a header of the English titles, then one line per row.
std::string Receive_Csv(const ReceiveTable& t);

// A CSV text as a whole table: the rows in use from row 1, or every failure. Beyond the row
// checks, the table must pass the editor's OK: no row after one with an empty PGN, at most 250
// rows, the buffer total.
struct ReceiveCsvRead {
    // On the heap: clang 14 crashes compiling a ReceiveTable (its 2,500 cells) on the stack.
    std::unique_ptr<ReceiveTable> table = std::make_unique<ReceiveTable>();
    std::vector<DelimitedFailure> failures;
};
ReceiveCsvRead Read_Receive_Csv(std::string_view text);

// A failure as one line: "line 3, column 2 (Source Address): Source Address must be between 0
// and 255", from the text table `texts` (English defaults without one).
std::string Describe_Delimited_Failure(const DelimitedFailure& f,
                                       const std::vector<std::string>* texts);

} // namespace cf
