#pragma once
// The receive frame table as the editor holds it: 250 rows of 10 text cells, every cell exactly
// as the user typed it. Rows and data columns are numbered from 1, as in the editor's grid,
// whose column 0 only shows the row number.

#include "core/fs/FileError.h"
#include "core/lang/TextTable.h"
#include "core/workspace/RCobDefFile.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace cf {

inline constexpr int kReceiveRows = 250;
inline constexpr int kReceiveColumns = 10; // data columns 1 .. 10

// The data columns.
enum ReceiveColumn : int {
    kColPGN = 1,
    kColSourceAddress = 2,
    kColTransportProtocol = 3, // check
    kColFastPacket = 4,        // check
    kColStartByte = 5,
    kColNumBytes = 6,
    kColCancelData = 7, // check
    kColOnRequest = 8,  // check
    kColTime = 9,
    kColMnemonic = 10,
};

// The texts of the grid's column titles: the row number's ("N°"), then one per data column.
inline constexpr int kColumnTitleTexts[kReceiveColumns + 1] = {
    kTxColNumber,     kTxColPgn,       kTxColSourceAddress, kTxColTransportProtocol,
    kTxColFastPacket, kTxColStartByte, kTxColNumBytes,      kTxColCancelData,
    kTxColOnRequest,  kTxColTime,      kTxColMnemonic};

// Check columns hold "Y" (ticked), "N" (cleared) or "" (never clicked); only "Y" counts as set.
// (The device images also count a hand-written "y" as set: the warnings say so.)
bool Is_Check_Column(int column);
inline bool Is_Check_Set(std::string_view text) {
    return text == "Y";
}

// The text without the characters up to U+0020 (blanks, tabs, control characters) at both ends.
std::string_view Trim_Blanks(std::string_view text);

class ReceiveTable {
public:
    // The text of a cell; an empty text for a row or column outside the table.
    const std::string& Cell(int row, int column) const;
    // Sets a cell; a row or column outside the table is ignored.
    void Set_Cell(int row, int column, std::string text);

    // Every data cell of every row becomes empty.
    void Clear();

    // Rows row .. 249 move down by one, the former row 250 is lost, and the given row is cleared.
    // All ten data columns move, whether the editor shows them or not.
    void Grid_Insert_Row(int row);
    // Rows row + 1 .. 250 move up by one and row 250 is cleared.
    void Grid_Delete_Row(int row);

    // The row as an entry of the file, and back.
    ReceiveEntry Row(int row) const;
    void Set_Row(int row, const ReceiveEntry& e);

    // The number of rows in use: the rows above the first whose PGN, with blanks trimmed, is
    // empty. Only these rows are checked and saved.
    int Used_Rows() const;
    std::vector<ReceiveEntry> Rows_To_Save() const;

    // A row holds data when a text cell holds more than blanks or a check cell is ticked; a
    // box clicked clear ("N") alone is no data.
    bool Row_Has_Data(int row) const;
    // The rows with data that saving leaves out: from the first row with an empty PGN on.
    std::vector<int> Dropped_Rows() const;

    bool operator==(const ReceiveTable&) const = default;

    // Clears the table, then reads the file into rows 1, 2, 3 ... (PGN merged by check_PGN). A
    // missing file leaves the table empty. Returns the problems to report: a file that could not
    // be read (the rows before the failure stay), and rows beyond the 250th, which are dropped.
    std::vector<FileError> Load(const std::string& path);

    // Writes the rows in use to the file, replacing it atomically.
    FileStatus Save(const std::string& path) const;

private:
    using Row_Cells = std::array<std::string, kReceiveColumns>;
    static bool Valid_Row(int row) { return row >= 1 && row <= kReceiveRows; }
    std::array<Row_Cells, kReceiveRows> rows_{};
};

} // namespace cf
