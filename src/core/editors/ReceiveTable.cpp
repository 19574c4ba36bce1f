/*
 * Holds the receive table as text and carries it between the editor's grid and its file. Cell and
 * Set_Cell turn the 1-based row and column into array indexes and check their range; Row and
 * Set_Row build on them to convert between cells and file entries. Used_Rows decides where the
 * table ends for Rows_To_Save, Dropped_Rows and Save. Load replaces the whole content, while Save
 * checks every used row before it writes.
 */
#include "core/editors/ReceiveTable.h"

#include "core/editors/ReceiveCellRules.h"

#include <algorithm>
#include <utility>

namespace cf {

bool Is_Check_Column(int column) {
    return column == kColTransportProtocol || column == kColFastPacket ||
           column == kColCancelData || column == kColOnRequest;
}

std::string_view Trim_Blanks(std::string_view text) {
    // Without the cast, where char is signed, the bytes of non-ASCII UTF-8 letters would be
    // negative and count as blanks.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    // A text of blanks only is used up here, so the second loop finds it empty and does not call
    // back().
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

const std::string& ReceiveTable::Cell(int row, int column) const {
    // Static because the function returns a reference, which must still be valid after the call.
    static const std::string empty;
    if (!Valid_Row(row) || column < 1 || column > kReceiveColumns) return empty;
    return rows_[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)];
}

void ReceiveTable::Set_Cell(int row, int column, std::string text) {
    if (!Valid_Row(row) || column < 1 || column > kReceiveColumns) return;
    rows_[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)] = std::move(text);
}

void ReceiveTable::Clear() {
    for (Row_Cells& r : rows_)
        for (std::string& c : r)
            c.clear();
}

void ReceiveTable::Grid_Insert_Row(int row) {
    if (!Valid_Row(row)) return;
    // Works from the bottom up so that each row is moved on before it is overwritten. For row 249,
    // the one pass has i = 249 and moves index 248 (row 249) into index 249 (row 250).
    for (int i = kReceiveRows - 1; i >= row; --i)
        rows_[static_cast<size_t>(i)] = std::move(rows_[static_cast<size_t>(i - 1)]);
    // A moved-from string has an unspecified value, so the vacated row has to be cleared
    // explicitly. For row 250 the loop above does not run and this is the whole effect.
    for (std::string& c : rows_[static_cast<size_t>(row - 1)])
        c.clear();
}

void ReceiveTable::Grid_Delete_Row(int row) {
    if (!Valid_Row(row)) return;
    // Works from the top down, the reverse of Grid_Insert_Row, so that each row is read before it
    // is overwritten.
    for (int i = row; i < kReceiveRows; ++i)
        rows_[static_cast<size_t>(i - 1)] = std::move(rows_[static_cast<size_t>(i)]);
    for (std::string& c : rows_[kReceiveRows - 1])
        c.clear();
}

// A row outside the table gives an entry of empty texts, since Cell answers each lookup with one.
ReceiveEntry ReceiveTable::Row(int row) const {
    ReceiveEntry e;
    e.PGN = Cell(row, kColPGN);
    e.ID_DEV = Cell(row, kColSourceAddress);
    e.MultiFrame = Cell(row, kColTransportProtocol);
    e.FastPacket = Cell(row, kColFastPacket);
    e.StartByte = Cell(row, kColStartByte);
    e.NByte = Cell(row, kColNumBytes);
    e.Delete = Cell(row, kColCancelData);
    e.OnRequest = Cell(row, kColOnRequest);
    e.OnReq_Time = Cell(row, kColTime);
    e.Mnemonic = Cell(row, kColMnemonic);
    return e;
}

void ReceiveTable::Set_Row(int row, const ReceiveEntry& e) {
    Set_Cell(row, kColPGN, e.PGN);
    Set_Cell(row, kColSourceAddress, e.ID_DEV);
    Set_Cell(row, kColTransportProtocol, e.MultiFrame);
    Set_Cell(row, kColFastPacket, e.FastPacket);
    Set_Cell(row, kColStartByte, e.StartByte);
    Set_Cell(row, kColNumBytes, e.NByte);
    Set_Cell(row, kColCancelData, e.Delete);
    Set_Cell(row, kColOnRequest, e.OnRequest);
    Set_Cell(row, kColTime, e.OnReq_Time);
    Set_Cell(row, kColMnemonic, e.Mnemonic);
}

int ReceiveTable::Used_Rows() const {
    int n = 0;
    // Counting stops at the first gap: with PGNs in rows 1, 2 and 4 the result is 2, and row 4 is
    // not saved. The limit is tested first, so a full table ends at 250.
    while (n < kReceiveRows && !Trim_Blanks(Cell(n + 1, kColPGN)).empty())
        ++n;
    return n;
}

std::vector<ReceiveEntry> ReceiveTable::Rows_To_Save() const {
    std::vector<ReceiveEntry> rows;
    const int used = Used_Rows();
    rows.reserve(static_cast<size_t>(used));
    for (int r = 1; r <= used; ++r)
        rows.push_back(Row(r));
    return rows;
}

bool ReceiveTable::Row_Has_Data(int row) const {
    for (int c = 1; c <= kReceiveColumns; ++c) {
        const std::string& text = Cell(row, c);
        if (Is_Check_Column(c) ? Is_Check_Set(text) : !Trim_Blanks(text).empty()) return true;
    }
    return false;
}

std::vector<int> ReceiveTable::Dropped_Rows() const {
    std::vector<int> dropped;
    // The first row examined has a blank PGN but may hold other cells; rows after it may even have
    // a PGN.
    for (int r = Used_Rows() + 1; r <= kReceiveRows; ++r)
        if (Row_Has_Data(r)) dropped.push_back(r);
    return dropped;
}

std::vector<FileError> ReceiveTable::Load(const std::string& path) {
    Clear();
    std::vector<FileError> problems;
    ReceiveTableRead read = Read_RCobDef(path);
    // An error does not end the load: the rows that came with it are still put in the table below.
    if (read.error) problems.push_back(*read.error);
    // With 253 rows read, kept is 250, and the message below reports 253.
    const size_t kept = std::min(read.rows.size(), static_cast<size_t>(kReceiveRows));
    for (size_t i = 0; i < kept; ++i)
        Set_Row(static_cast<int>(i) + 1, read.rows[i]);
    if (read.rows.size() > kept) {
        problems.push_back(FileError{path,
                                     "holds " + std::to_string(read.rows.size()) +
                                         " rows; only the first " + std::to_string(kReceiveRows) +
                                         " are loaded",
                                     0, 0});
    }
    return problems;
}

FileStatus ReceiveTable::Save(const std::string& path) const {
    // The callers check the rows first; this keeps a file its readers refuse from being written
    // by any path.
    const int used = Used_Rows();
    // The first bad cell, going row by row, ends the save before the file is touched. Rows past
    // the used ones are not checked because they are not written.
    for (int row = 1; row <= used; ++row)
        for (int c = 1; c <= kReceiveColumns; ++c)
            if (std::optional<CellProblem> p = Cell_Problem(c, Cell(row, c)))
                return FileError{path,
                                 "row " + std::to_string(row) + ", column " +
                                     Default_Text(kColumnTitleTexts[c]) + ": " +
                                     Fill_Text(Default_Text(p->text), {p->arg}) +
                                     "; nothing was written",
                                 0, 0};
    return Write_RCobDef(Rows_To_Save(), path);
}

} // namespace cf
