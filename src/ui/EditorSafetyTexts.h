#pragma once
// The English texts of the configuration editors' safety questions: rows that saving leaves
// out, row 250 pushed out by Insert Row, a file written by someone else since it was shown.
// They are kept here, and only here, until they join the language table.

#include <QString>

namespace cf::ui::safety_text {

// OK in the receive editor with rows of data at or below an empty PGN.
inline QString Dropped_Rows_Question(int emptyPgnRow, int count) {
    return count == 1 ? QStringLiteral("The PGN of row %1 is empty: 1 row with data from there on "
                                       "will not be saved. Save without it?")
                            .arg(emptyPgnRow)
                      : QStringLiteral("The PGN of row %1 is empty: %2 rows with data from there "
                                       "on will not be saved. Save without them?")
                            .arg(emptyPgnRow)
                            .arg(count);
}

// Insert Row while row 250 holds data.
inline QString Push_Out_Row_250_Question() {
    return QStringLiteral("Row 250 holds data: inserting a row pushes it out of the table and it "
                          "is lost. Insert the row?");
}

// OK when the file was written by someone else since the editor showed it.
inline QString Changed_On_Disk_Question(const QString& fileName) {
    return QStringLiteral("%1 was changed on disk after this window showed it (by another "
                          "program, another window or a hand edit). Write over it with the values "
                          "shown here?")
        .arg(fileName);
}

// The accessible name of a warning mark beside a field; its tooltip holds the warnings.
inline QString Warning_Mark_Name() {
    return QStringLiteral("Warning");
}

} // namespace cf::ui::safety_text
