/*
 * Converts receive table rows to and from delimited text. Read_Delimited splits a text into
 * records, and Receive_Rows_From_Records maps their fields to columns and checks each row alone.
 * Read_Receive_Csv chains the two, fills a table and then checks it as a whole; on failure it
 * hands back an empty table with the list of failures. In the other direction Receive_Rows
 * normalises the check cells and Delimited_Line quotes the fields, so that what Receive_Csv writes
 * can be split again. The failures share one form, with line, field and column, which
 * Describe_Delimited_Failure turns into a message.
 */
#include "core/editors/ReceiveDelimited.h"

#include "core/editors/ReceiveCellRules.h"
#include "core/editors/ReceiveChecks.h"
#include "core/lang/TextTable.h"
#include "core/workspace/Utf8.h"

#include <algorithm>
#include <array>
#include <memory>

namespace cf {

namespace {

// The attribute names of RCobDef.xml, column 1 first.
constexpr const char* kAttributeNames[kReceiveColumns] = {
    "PGN",   "ID_DEV", "MultiFrame", "FastPacket", "StartByte",
    "NByte", "Delete", "OnRequest",  "OnReq_Time", "Mnemonic",
};

// Changes A to Z only; the bytes of other UTF-8 characters stay as they are, so accented letters
// must match exactly.
std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The rule's text without the "!! " the editor's message puts after the row number.
std::string ruleText(const std::vector<std::string>* texts, int index) {
    std::string t = Text_Of(texts, index);
    size_t k = 0;
    while (k < t.size() && (t[k] == '!' || t[k] == ' '))
        ++k;
    return t.substr(k);
}

// The column a failed row check is about.
int columnOfRule(int text) {
    switch (text) {
    case kTextPgnRange:
        return kColPGN;
    case kTextSourceAddress:
        return kColSourceAddress;
    case kTextTpStartByte:
    case kTextFpStartByte:
        return kColStartByte;
    case kTextTpWindow:
    case kTextFpWindow:
        return kColNumBytes;
    case kTextOnRequestTime:
        return kColTime;
    // Other rules, the buffer total among them, belong to no single field; 0 makes the failure
    // speak of the whole record.
    default:
        return 0;
    }
}

void putRow(ReceiveTable& t, int row, const ReceiveRowCells& cells) {
    for (int c = 1; c <= kReceiveColumns; ++c)
        t.Set_Cell(row, c, cells[static_cast<size_t>(c - 1)]);
}

} // namespace

DelimitedRead Read_Delimited(std::string_view text, char sep, bool strict) {
    DelimitedRead out;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int line = 1;
    // The whole text is checked as UTF-8 before any splitting. The loop below can then go byte by
    // byte: quotes, line ends and an ASCII separator never occur inside a longer UTF-8 sequence.
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '\n') ++line;
        const size_t n = Utf8_Sequence_Length(text, i);
        if (n == 0) {
            out.failure = DelimitedFailure{line, 0, 0, kTxNotUtf8, {}};
            return out;
        }
        i += n;
    }

    line = 1;
    DelimitedRecord rec{1, {}};
    std::string field;
    bool fieldStarted = false; // something of the record was read
    size_t i = 0;
    auto endField = [&] {
        rec.fields.push_back(std::move(field));
        field.clear();
    };
    auto endRecord = [&] {
        // Tells an empty line from a record of empty fields. An empty line has read nothing and is
        // dropped, a line holding just "" gives one empty field, and "a," gives two fields, the
        // second empty.
        if (fieldStarted || !field.empty()) {
            endField();
            out.records.push_back(std::move(rec));
        }
        rec = DelimitedRecord{line, {}};
        field.clear();
        fieldStarted = false;
    };
    while (i < text.size()) {
        const char c = text[i];
        // A quote opens a quoted field only at the field's start. Further in, as in a"b, it
        // reaches the last branch below, which refuses it when strict and otherwise keeps it.
        if (c == '"' && field.empty() &&
            (i == 0 || text[i - 1] == sep || text[i - 1] == '\n' || text[i - 1] == '\r')) {
            // A quoted field, to the quote not doubled.
            const int opened = line;
            ++i;
            for (;;) {
                // Reported at the line where the quote was opened, since by now the line count
                // stands at the end of the text.
                if (i >= text.size()) {
                    out.failure = DelimitedFailure{
                        opened, static_cast<int>(rec.fields.size()) + 1, 0, kTxQuoteNotClosed, {}};
                    return out;
                }
                if (text[i] == '"') {
                    // A doubled quote stands for one: "a""b" is read as a"b.
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                // Line breaks inside quotes count too, or the records after this one would report
                // lines that are too low.
                if (text[i] == '\n') ++line;
                field += text[i++];
            }
            fieldStarted = true;
            // After the closing quote only the separator, a line end or the end of the text may
            // follow. A CR counts as a line end only with an LF after it.
            const bool ends = i >= text.size() || text[i] == sep || text[i] == '\n' ||
                              (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
            if (!ends) {
                if (strict) {
                    out.failure = DelimitedFailure{
                        line, static_cast<int>(rec.fields.size()) + 1, 0, kTxQuoteInField, {}};
                    return out;
                }
                // Text after the closing quote, kept as it stands.
                while (i < text.size() && text[i] != sep && text[i] != '\n' &&
                       !(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
                    field += text[i++];
            }
            continue;
        }
        if (c == sep) {
            endField();
            fieldStarted = true;
            ++i;
        } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            i += c == '\r' ? 2 : 1;
            // endRecord starts the next record with the old line number, so the line is counted
            // afterwards and set again in the new record.
            endRecord();
            ++line;
            rec.line = line;
        } else {
            if (c == '"' && strict) {
                out.failure = DelimitedFailure{
                    line, static_cast<int>(rec.fields.size()) + 1, 0, kTxQuoteInField, {}};
                return out;
            }
            field += c;
            fieldStarted = true;
            ++i;
        }
    }
    // Takes in a last record without a line end; after a final line end nothing is pending and no
    // record is added.
    endRecord();
    return out;
}

std::string Delimited_Line(const std::vector<std::string>& fields, char sep) {
    std::string out;
    for (size_t k = 0; k < fields.size(); ++k) {
        if (k) out += sep;
        const std::string& f = fields[k];
        // Only a field that would be split or misread is quoted: a"b becomes "a""b", while plain
        // text goes out unchanged.
        if (f.find_first_of(std::string{sep, '"', '\r', '\n'}) == std::string::npos) {
            out += f;
            continue;
        }
        out += '"';
        for (char c : f) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    return out + "\r\n";
}

std::string Receive_Column_Title(int column) {
    return column >= 1 && column <= kReceiveColumns ? Default_Text(kColumnTitleTexts[column])
                                                    : std::string();
}

int Receive_Column_Named(std::string_view name, const std::vector<std::string>& titles) {
    const std::string wanted = lowerAscii(Trim_Blanks(name));
    // A blank name must stop here, or it would match a blank entry in the titles.
    if (wanted.empty()) return 0;
    // The lowest column that matches wins, and each is tried by its given title, its English title
    // and its attribute name. For example, " id_dev " is trimmed and matches ID_DEV, column 2. The
    // titles may be shorter than the column list or empty.
    for (int c = 1; c <= kReceiveColumns; ++c) {
        const size_t k = static_cast<size_t>(c - 1);
        if (k < titles.size() && lowerAscii(Trim_Blanks(titles[k])) == wanted) return c;
        if (lowerAscii(Receive_Column_Title(c)) == wanted) return c;
        if (lowerAscii(kAttributeNames[k]) == wanted) return c;
    }
    return 0;
}

// Blank fields are passed over, but a record of blanks alone is no header. One field that names no
// column makes the whole record data.
bool Is_Receive_Header(const DelimitedRecord& r, const std::vector<std::string>& titles) {
    bool any = false;
    for (const std::string& f : r.fields) {
        if (Trim_Blanks(f).empty()) continue;
        if (!Receive_Column_Named(f, titles)) return false;
        any = true;
    }
    return any;
}

// The comparison is exact: "n" or " Y" is not among the values. Receive_Rows writes such a text as
// "N", while Receive_Rows_From_Records refuses it.
bool Is_Written_Check_Value(std::string_view v) {
    return v.empty() || v == "Y" || v == "N" || v == "y";
}

std::vector<ReceiveRowCells> Receive_Rows(const ReceiveTable& t, int first, int last) {
    std::vector<ReceiveRowCells> out;
    // The range is cut to the table's rows, and a first row beyond the last gives an empty list.
    for (int row = std::max(first, 1); row <= std::min(last, kReceiveRows); ++row) {
        ReceiveRowCells cells;
        for (int c = 1; c <= kReceiveColumns; ++c) {
            const std::string& v = t.Cell(row, c);
            // Any other text of a check cell counts as clear for the editor and the images alike.
            cells.push_back(Is_Check_Column(c) && !Is_Written_Check_Value(v) ? "N" : v);
        }
        out.push_back(std::move(cells));
    }
    return out;
}

ReceiveRowsRead Receive_Rows_From_Records(const std::vector<DelimitedRecord>& records, bool header,
                                          int maxRows, const std::vector<std::string>& titles) {
    ReceiveRowsRead out;
    // fieldOf[column] = the 1-based field that holds it, 0 when the text lacks the column.
    std::array<int, kReceiveColumns + 1> fieldOf{};
    std::vector<int> columnOf; // by field, 0-based
    size_t first = 0;
    if (header) {
        if (records.empty()) {
            out.failures.push_back(
                {1, 0, kColPGN, kTxCsvNoPgnColumn, Receive_Column_Title(kColPGN)});
            return out;
        }
        const DelimitedRecord& h = records[0];
        for (size_t k = 0; k < h.fields.size(); ++k) {
            const int field = static_cast<int>(k) + 1;
            const int c = Receive_Column_Named(h.fields[k], titles);
            if (c == 0) // quoted shortened: a header may be a whole file on one line
                out.failures.push_back(
                    {h.line, field, 0, kTxCsvUnknownColumn, Text_Excerpt(h.fields[k])});
            else if (fieldOf[static_cast<size_t>(c)])
                out.failures.push_back(
                    {h.line, field, c, kTxCsvRepeatedColumn, Text_Excerpt(h.fields[k])});
            else
                fieldOf[static_cast<size_t>(c)] = field;
            // One entry per header field, refused ones included, keeps the index equal to the
            // field's position.
            columnOf.push_back(c);
        }
        // The columns every row is checked by cannot be left out (the entry's "%1" names it).
        for (int c : {kColPGN, kColSourceAddress})
            if (!fieldOf[static_cast<size_t>(c)])
                out.failures.push_back({h.line, 0, c, kTxCsvNoPgnColumn, Receive_Column_Title(c)});
        // All header failures are gathered first, but no row is read by a header that has any.
        if (!out.failures.empty()) return out;
        first = 1;
    } else {
        for (int c = 1; c <= kReceiveColumns; ++c) {
            fieldOf[static_cast<size_t>(c)] = c;
            columnOf.push_back(c);
        }
    }
    // The failure names the first surplus record. With a header and maxRows 250 that is
    // records[251], the 251st row of data.
    if (static_cast<int>(records.size() - first) > maxRows) {
        out.failures.push_back({records[first + static_cast<size_t>(maxRows)].line, 0, 0,
                                kTxTooManyRows, std::to_string(maxRows)});
        return out;
    }

    for (size_t r = first; r < records.size(); ++r) {
        const DelimitedRecord& rec = records[r];
        // The defaults below depend on the columns present, not on the record's length: a record
        // too short to reach a column that is present leaves that cell empty.
        ReceiveRowCells cells(kReceiveColumns);
        // What a row of RCobDef.xml gets without these attributes.
        if (!fieldOf[kColOnRequest]) cells[kColOnRequest - 1] = "N";
        if (!fieldOf[kColTime]) cells[kColTime - 1] = "1000";
        bool bad = false;
        for (size_t k = 0; k < rec.fields.size(); ++k) {
            // Fields past the known columns are tolerated while blank, such as those from trailing
            // separators. The first one with text refuses the row.
            const int c = k < columnOf.size() ? columnOf[k] : 0;
            if (c == 0) {
                if (Trim_Blanks(rec.fields[k]).empty()) continue;
                out.failures.push_back(
                    {rec.line, static_cast<int>(k) + 1, 0, kTxTooManyFields, {}});
                bad = true;
                break;
            }
            cells[static_cast<size_t>(c - 1)] = rec.fields[k];
        }
        for (int c = 1; c <= kReceiveColumns && !bad; ++c) {
            const std::string& v = cells[static_cast<size_t>(c - 1)];
            if (std::optional<CellProblem> p = Cell_Problem(c, v)) {
                out.failures.push_back(
                    {rec.line, fieldOf[static_cast<size_t>(c)], c, p->text, p->arg});
                bad = true;
            } else if (Is_Check_Column(c) && !Is_Written_Check_Value(v)) {
                out.failures.push_back(
                    {rec.line, fieldOf[static_cast<size_t>(c)], c, kTxCheckCellValue, {}});
                bad = true;
            }
        }
        // A row without a PGN is not checked by the row rules here; Read_Receive_Csv deals with it
        // once the rows are in a table.
        if (!bad && !Trim_Blanks(cells[kColPGN - 1]).empty()) {
            // The row alone, by the editor's check. On the heap: clang 14 crashes compiling a
            // ReceiveTable (its 2,500 cells) on the stack here.
            const auto one = std::make_unique<ReceiveTable>();
            putRow(*one, 1, cells);
            if (std::optional<ReceiveCheckFailure> f = Controllo_dati(*one)) {
                const int c = columnOfRule(f->text);
                // The field is 0 when the header lacks the column the rule is about, so the
                // message then names the line only.
                out.failures.push_back(
                    {rec.line, c ? fieldOf[static_cast<size_t>(c)] : 0, c, f->text, {}});
            }
        }
        // Refused rows are kept as well, so that rows and lines stay in step and an index into one
        // fits the other. Callers must look at the failures before using the rows.
        out.rows.push_back(std::move(cells));
        out.lines.push_back(rec.line);
    }
    return out;
}

std::string Receive_Csv(const ReceiveTable& t) {
    std::vector<std::string> header;
    for (int c = 1; c <= kReceiveColumns; ++c)
        header.push_back(Receive_Column_Title(c));
    std::string out = Delimited_Line(header, ',');
    for (const ReceiveRowCells& row : Receive_Rows(t, 1, t.Used_Rows()))
        out += Delimited_Line(row, ',');
    return out;
}

ReceiveCsvRead Read_Receive_Csv(std::string_view text) {
    ReceiveCsvRead out;
    DelimitedRead read = Read_Delimited(text, ',', true);
    if (read.failure) {
        out.failures.push_back(*read.failure);
        return out;
    }
    ReceiveRowsRead rows = Receive_Rows_From_Records(read.records, true, kReceiveRows);
    out.failures = std::move(rows.failures);
    for (size_t r = 0; r < rows.rows.size(); ++r)
        putRow(*out.table, static_cast<int>(r) + 1, rows.rows[r]);
    // Nothing is saved that the editor's OK would drop or refuse.
    const int used = out.table->Used_Rows();
    // Used_Rows stops before the first row with an empty PGN, so its count is also the 0-based
    // index of that row: with 2 rows used out of 5, lines[2] is the line of the third.
    if (static_cast<size_t>(used) < rows.rows.size())
        out.failures.push_back(
            {rows.lines[static_cast<size_t>(used)], 0, kColPGN, kTxCsvEmptyPgn, {}});
    // Each row with a PGN has already passed alone; this run adds the buffer total over all of
    // them. It waits for a clean list so that a row's failure is not reported twice.
    if (out.failures.empty())
        if (std::optional<ReceiveCheckFailure> f = Controllo_dati(*out.table))
            out.failures.push_back(
                {rows.lines[static_cast<size_t>(f->row - 1)], 0, 0, f->text, {}});
    // The empty PGN failure was added after those of the rows, so the list is put back in line
    // order; failures of the same line keep their order.
    std::stable_sort(
        out.failures.begin(), out.failures.end(),
        [](const DelimitedFailure& a, const DelimitedFailure& b) { return a.line < b.line; });
    // The rows were put in the table even when some failed, so a fresh one replaces it.
    if (!out.failures.empty()) out.table = std::make_unique<ReceiveTable>();
    return out;
}

std::string Describe_Delimited_Failure(const DelimitedFailure& f,
                                       const std::vector<std::string>* texts) {
    // The range test relies on the texts of the row checks having adjacent indices. Those lose
    // their leading "!! "; the others get the argument filled in.
    std::string reason = f.text >= kTextErrorInRow && f.text <= kTextOnRequestTime
                             ? ruleText(texts, f.text)
                             : Fill_Text(Text_Of(texts, f.text), {f.arg});
    if (f.field > 0) {
        const std::string title = f.column >= 1 && f.column <= kReceiveColumns
                                      ? Text_Of(texts, kColumnTitleTexts[f.column])
                                      : std::string();
        // The title is passed in both cases, but the text with a column is chosen only when there
        // is a title to show.
        return Fill_Text(Text_Of(texts, title.empty() ? kTxFailureAtField : kTxFailureAtColumn),
                         {std::to_string(f.line), std::to_string(f.field), reason, title});
    }
    return Fill_Text(Text_Of(texts, kTxFailureAtLine), {std::to_string(f.line), reason});
}

} // namespace cf
