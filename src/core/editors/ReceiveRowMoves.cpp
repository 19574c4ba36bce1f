/*
 * Both functions make all their checks before the first write, so a refusal leaves the table
 * untouched.
 */
#include "core/editors/ReceiveRowMoves.h"

namespace cf {

bool Move_Rows(ReceiveTable& t, int first, int last, int delta) {
    if (first < 1 || last > kReceiveRows || first > last || (delta != -1 && delta != 1))
        return false;
    if (first + delta < 1 || last + delta > kReceiveRows) return false;
    // The row passed over goes to the other end of the block.
    const int passed = delta < 0 ? first - 1 : last + 1;
    // Row returns a copy, needed because the loop's first write lands on this row. Moving rows 3
    // to 5 up saves row 2, copies 3, 4 and 5 to 2, 3 and 4, then puts the saved row in 5.
    const ReceiveEntry carried = t.Row(passed);
    if (delta < 0)
        for (int r = first; r <= last; ++r)
            t.Set_Row(r - 1, t.Row(r));
    else
        for (int r = last; r >= first; --r)
            t.Set_Row(r + 1, t.Row(r));
    t.Set_Row(delta < 0 ? last : first, carried);
    return true;
}

bool Insert_Rows(ReceiveTable& t, int at, const std::vector<ReceiveRowCells>& rows) {
    const int n = static_cast<int>(rows.size());
    if (n == 0) return true;
    if (at < 1 || at + n - 1 > kReceiveRows) return false;
    // Each Grid_Insert_Row below loses row 250, so inserting 3 rows needs 248 to 250 free of data.
    for (int r = kReceiveRows - n + 1; r <= kReceiveRows; ++r)
        if (r >= at && t.Row_Has_Data(r)) return false;
    for (int k = 0; k < n; ++k)
        t.Grid_Insert_Row(at);
    for (int k = 0; k < n; ++k)
        for (int c = 1; c <= kReceiveColumns; ++c)
            t.Set_Cell(at + k, c, rows[static_cast<size_t>(k)][static_cast<size_t>(c - 1)]);
    return true;
}

} // namespace cf
