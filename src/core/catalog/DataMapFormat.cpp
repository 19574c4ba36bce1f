/*
 * Turns a finished data map into text: a JSON document, a CSV table, aligned plain text and an
 * HTML page for printing, along with the short strings they share. Each writer walks the map's
 * rows and their analysed fields, and looks up a field's value under the field's own index. CSV,
 * text and HTML take a field's value, unit and resolution from Map_Shown_Value, which converts
 * them to the unit system asked for, while JSON stays in the catalog's units. Text and HTML use
 * the caller's labels; JSON and CSV use the default ones, so their words do not change with the
 * language shown. The functions return strings and leave it to the caller to store them.
 */
#include "core/catalog/DataMapFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "core/lang/TextTable.h"

#include <nlohmann/json.hpp>

namespace cf {

namespace {

// Finds the entry of the labels' framings by comparing with the exact words Build_Data_Map puts
// into the row. A word changed there must change here too, or the row is shown as a single frame.
int framingIndex(const MapRow& r) {
    const std::string_view f = r.framing;
    return f == "fast packet" ? 1 : f == "transport protocol" ? 2 : 0;
}

// The field's value for a file, or "" when it has none.
std::string numberText(const MapRow& r, std::size_t i) {
    // The bounds test covers a row without a payload, whose list of values is empty while its
    // fields are not.
    if (i >= r.values.size() || r.values[i].state != ValueState::Number) return {};
    const PgnField f = r.analysis.fields[i].field;
    const double res = f.def->resolution;
    // Without a positive resolution there is no step to take the decimals from, so nine
    // significant digits are written, enough to tell any two 32-bit floats apart. Written as !(res
    // > 0), the test also catches NaN.
    if (f.Type() == FieldType::FLOAT || !(res > 0)) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.9g", r.values[i].number);
        return buf;
    }
    return Format_Field_Number(r.values[i].number, res);
}

std::string resolutionText(const PgnField& f) {
    const double r = f.def->resolution;
    if (!(r > 0)) return {};
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.10g", r);
    return buf;
}

// Quotes a cell only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a"b,c becomes "a""b,c".
std::string csvCell(std::string_view s) {
    if (s.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(s);
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Escapes byte by byte in a single pass, so the & of an entity just written is not escaped again.
// Bytes of UTF-8 characters pass unchanged. Text must go through here exactly once.
std::string html(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string rowName(const MapRow& r) {
    return r.name;
}

} // namespace

DataMapHeader Data_Map_Header(const std::string& name, const std::string& date,
                              const ParGenSettings* s, const std::vector<std::string>* texts) {
    DataMapHeader h;
    h.configuration = name;
    h.date = date;
    // Without settings just the name and the date are filled in, and hasSettings tells the writers
    // to leave out the device's part.
    if (!s) return h;
    h.hasSettings = true;
    const int typeText = s->Device_Type == 1 ? kTxDeviceTypeDipSwitch : kTxDeviceTypeJumper;
    h.deviceType = Text_Of(texts, typeText);
    h.ipAddress = s->IP[0] + "." + s->IP[1] + "." + s->IP[2] + "." + s->IP[3];
    h.port = s->PORT;
    h.protocol = s->Protocol == 1 ? "TCP" : "UDP";
    return h;
}

// Takes the last part of the path. Slashes at the end are dropped first, as "/data/boat/" would
// otherwise give an empty name instead of "boat".
std::string Configuration_Name_Of(const std::string& folder) {
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/')
        f.pop_back();
    const std::size_t slash = f.rfind('/');
    return slash == std::string::npos ? f : f.substr(slash + 1);
}

std::string Today_Text() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct, where localtime would use one shared by the whole
    // process. The date is the local day, not the UTC one.
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
    return buf;
}

// Both ends are inclusive and count from 1: Start Byte 3 with 2 bytes gives "3..4".
std::string Map_Window_Text(const MapRow& r) {
    if (!r.windowValid) return "?";
    return std::to_string(r.window.startByte) + ".." +
           std::to_string(r.window.startByte + r.window.numBytes - 1);
}

// Unlike the window's text this counts from 0, as offsets in the buffer do: offset 8 with 8 bytes
// gives "8..15". A row that takes no room would have an end before its start, so it gets a dash.
std::string Map_Buffer_Text(const MapRow& r) {
    if (r.bufferBytes <= 0) return "-";
    return std::to_string(r.window.bufferOffset) + ".." +
           std::to_string(r.window.bufferOffset + r.bufferBytes - 1);
}

// Byte 101, bit 4 gives "101.4". Fields outside the window or of unknown position have bufferByte
// -1 and give an empty text.
std::string Map_Byte_Bit_Text(const FieldPlace& p) {
    if (p.bufferByte < 0) return {};
    return std::to_string(p.bufferByte) + "." + std::to_string(p.bufferBit);
}

// Without a payload, a field kept whole is shown as not seen and the others by what the window
// does to them. With one, the label for the value's state wins where it is not empty, else the
// decoded text is shown. The label lists are indexed by the enums' numbers, so their order must
// follow the enums.
std::string Map_Value_Text(const MapRow& r, std::size_t i, const DataMapLabels& labels) {
    if (r.values.empty()) {
        const FieldKept k = r.analysis.fields[i].kept;
        if (k == FieldKept::Whole) return labels.valueWords[static_cast<int>(ValueState::NotSeen)];
        return labels.keptWords[static_cast<int>(k)];
    }
    const FieldValue& v = r.values[i];
    const std::string& word = labels.valueWords[static_cast<int>(v.state)];
    return word.empty() ? v.text : word;
}

namespace {

// The conversion a field's numbers take in `units`; none for lookups, dates, times and MMSIs.
UnitConversion fieldConversion(const PgnField& f, UnitSystem units) {
    // The numbers of these types are codes, identifiers or points in time, which a scale and a
    // shift would spoil, so they get the identity: scale 1, shift 0.
    const FieldType t = f.Type();
    if (t == FieldType::LOOKUP || t == FieldType::BITLOOKUP || t == FieldType::DATE ||
        t == FieldType::TIME || t == FieldType::MMSI)
        return UnitConversion{1, 0, f.Unit()};
    return Unit_Conversion(f.Unit(), f.Id(), units);
}

} // namespace

std::string Shown_Unit(const PgnField& f, UnitSystem units) {
    return std::string(fieldConversion(f, units).unit);
}

// Gives nullopt when there is nothing to convert, and the caller then keeps the catalog's text.
// The step is scaled like the value but not shifted, since it is a difference: with scale 1.8 and
// shift -459.67, 293.15 in steps of 0.01 becomes 68 in steps of 0.018.
std::optional<std::string> Shown_Value_Text(const PgnField& f, const FieldValue& v,
                                            UnitSystem units) {
    const UnitConversion c = fieldConversion(f, units);
    if (!c.Changes() || v.state != ValueState::Number) return std::nullopt;
    // Formatting needs a positive step, so a field without a resolution is given a very small one.
    const double res = f.def->resolution > 0 ? f.def->resolution : 1e-6;
    return Format_Field_Number(v.number * c.scale + c.shift, res * c.scale) + " " +
           std::string(c.unit);
}

// Starts from the catalog's text, number and resolution, then replaces those that a unit
// conversion changes. A value that is cut, outside or missing keeps its word, as Shown_Value_Text
// gives nothing for it, while its unit and resolution are still the converted ones.
ShownValue Map_Shown_Value(const MapRow& r, std::size_t i, const DataMapLabels& labels,
                           UnitSystem units) {
    const PgnField& f = r.analysis.fields[i].field;
    ShownValue v{Map_Value_Text(r, i, labels), numberText(r, i), Shown_Unit(f, units),
                 resolutionText(f)};
    const UnitConversion c = fieldConversion(f, units);
    if (!c.Changes()) return v;
    if (f.def->resolution > 0) {
        char buf[40];
        // Four significant digits hide the long tail a conversion factor leaves in the product.
        std::snprintf(buf, sizeof buf, "%.4g", f.def->resolution * c.scale);
        v.resolution = buf;
    }
    if (i < r.values.size())
        if (std::optional<std::string> text = Shown_Value_Text(f, r.values[i], units)) {
            v.text = *text;
            // The text is the number, one blank and the unit, so what stands before the first
            // blank is the number alone. A change to the layout in Shown_Value_Text must be
            // followed here.
            v.number = v.text.substr(0, v.text.find(' '));
        }
    return v;
}

// ordered_json writes the keys in the order they are set, so the order of the assignments below is
// the order in the file. What is not known is written as null rather than as -1 or an empty text.
std::string Data_Map_Json(const DataMap& map, const std::string& configuration) {
    using Json = nlohmann::ordered_json;
    const DataMapLabels english;
    // A number of the map, or null: nothing that is not finite is written as a number.
    auto number = [](double v) { return std::isfinite(v) ? Json(v) : Json(nullptr); };
    Json doc;
    doc["configuration"] = configuration;
    doc["total_bytes"] = map.totalBytes;
    doc["units"] = "catalog";
    Json rows = Json::array();
    for (const MapRow& r : map.rows) {
        Json row;
        row["row"] = r.row;
        row["pgn"] = r.pgn;
        row["source"] = r.source;
        row["name"] = rowName(r);
        row["framing"] = r.framing;
        // Start and length are null when the cells are no numbers, as the window then still holds
        // its defaults of 1 and 8, which the table does not say.
        row["start_byte"] = r.windowValid ? Json(r.window.startByte) : Json(nullptr);
        row["num_bytes"] = r.windowValid ? Json(r.window.numBytes) : Json(nullptr);
        row["buffer_offset"] = r.window.bufferOffset;
        row["buffer_bytes"] = r.bufferBytes;
        row["seen"] = r.seen;
        Json fields = Json::array();
        for (std::size_t i = 0; i < r.analysis.fields.size(); ++i) {
            const FieldPlace& p = r.analysis.fields[i];
            const PgnField& f = p.field;
            Json field;
            field["id"] = f.Id();
            field["name"] = f.Name();
            field["kept"] = Field_Kept_Word(p.kept);
            field["pgn_bit_offset"] = p.pgnBit >= 0 ? Json(p.pgnBit) : Json(nullptr);
            field["bit_length"] =
                f.Bit_Length() > 0 && !f.Is_Variable() ? Json(f.Bit_Length()) : Json(nullptr);
            field["kept_bits"] = p.keptBits;
            field["buffer_byte"] = p.bufferByte >= 0 ? Json(p.bufferByte) : Json(nullptr);
            field["buffer_bit"] = p.bufferByte >= 0 ? Json(p.bufferBit) : Json(nullptr);
            field["type"] = Field_Type_Name(f.Type());
            field["signed"] = f.Is_Signed();
            const double res = f.def->resolution;
            field["resolution"] = res > 0 ? number(res) : Json(nullptr);
            field["offset"] = f.def->offset;
            field["unit"] = f.Unit().empty() ? Json(nullptr) : Json(f.Unit());
            // The value as the text shows it (the decimals of its resolution), read back.
            const std::string value = numberText(r, i);
            // An empty text means the field has no number. A float from the bus can be NaN or
            // infinite; strtod reads that back as such, and number() makes it null.
            field["value"] =
                value.empty() ? Json(nullptr) : number(std::strtod(value.c_str(), nullptr));
            field["text"] = Map_Value_Text(r, i, english);
            fields.push_back(std::move(field));
        }
        row["fields"] = std::move(fields);
        rows.push_back(std::move(row));
    }
    doc["rows"] = std::move(rows);
    // Bytes that are not UTF-8 (a configuration's name, a string from the bus) become U+FFFD.
    return doc.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Writes one line for each field and repeats the row's nine cells at its start, so each line can
// be filtered or sorted by itself. The cells must be appended in the order of kHeader.
std::string Data_Map_Csv(const DataMap& map, UnitSystem units) {
    static const char* const kHeader =
        "row,pgn,source,name,framing,start_byte,num_bytes,buffer_offset,buffer_bytes,field_id,"
        "field_name,kept,pgn_bit_offset,bit_length,kept_bits,buffer_byte,buffer_bit,type,signed,"
        "resolution,offset,unit,value,text\r\n";
    std::string o = kHeader;
    const DataMapLabels english;
    for (const MapRow& r : map.rows) {
        std::string head = std::to_string(r.row) + "," + std::to_string(r.pgn) + "," +
                           std::to_string(r.source) + "," + csvCell(rowName(r)) + "," +
                           csvCell(r.framing) + ",";
        // The two commas are the empty start_byte and num_bytes cells of a row without a valid
        // window; the buffer's cells follow in their usual columns.
        head += r.windowValid ? std::to_string(r.window.startByte) + "," +
                                    std::to_string(r.window.numBytes) + ","
                              : std::string(",,");
        head += std::to_string(r.window.bufferOffset) + "," + std::to_string(r.bufferBytes);
        if (r.analysis.fields.empty()) {
            // A PGN without fields still gets a line, with one comma for each field column from
            // field_id to text. A column added to the header needs another comma here.
            o += head + ",,,,,,,,,,,,,,,\r\n";
            continue;
        }
        for (std::size_t i = 0; i < r.analysis.fields.size(); ++i) {
            const FieldPlace& p = r.analysis.fields[i];
            const PgnField& f = p.field;
            o += head;
            o += "," + csvCell(f.Id()) + "," + csvCell(f.Name()) + "," + Field_Kept_Word(p.kept);
            o += "," + (p.pgnBit >= 0 ? std::to_string(p.pgnBit) : std::string());
            o += "," + (f.Bit_Length() > 0 && !f.Is_Variable() ? std::to_string(f.Bit_Length())
                                                               : std::string());
            o += "," + std::to_string(p.keptBits);
            o += "," + (p.bufferByte >= 0 ? std::to_string(p.bufferByte) : std::string());
            o += "," + (p.bufferByte >= 0 ? std::to_string(p.bufferBit) : std::string());
            o += std::string(",") + Field_Type_Name(f.Type());
            o += f.Is_Signed() ? ",yes" : ",no";
            const ShownValue shown = Map_Shown_Value(r, i, english, units);
            // The offset is written even when it is 0, whereas the text and the page leave that
            // cell empty.
            o += "," + shown.resolution + "," + std::to_string(f.def->offset);
            o += "," + csvCell(shown.unit) + "," + shown.number;
            o += "," + csvCell(shown.text) + "\r\n";
        }
    }
    return o;
}

// Collects a row's cells first and writes them in a second pass, as a column's width is known only
// once its longest cell is. Widths are worked out anew for each row's table.
std::string Data_Map_Text(const DataMap& map, const DataMapLabels& l, UnitSystem units) {
    std::string o;
    for (const MapRow& r : map.rows) {
        o += l.row + " " + std::to_string(r.row) + "  " + l.pgn + " " + std::to_string(r.pgn);
        if (!r.name.empty()) o += " " + r.name;
        o += "  " + l.source + " " + std::to_string(r.source) + "  " + l.framings[framingIndex(r)] +
             "  " + l.window + " " + Map_Window_Text(r) + "  " + l.bufferBytes + " " +
             Map_Buffer_Text(r) + "\n";
        if (r.analysis.fields.empty()) {
            o += "  " + l.noFields + "\n";
            continue;
        }
        // Columns: byte.bit, bits, kept, name, type, signed, resolution, offset, unit, value.
        std::vector<std::vector<std::string>> cells;
        cells.push_back({l.byteBit, l.bits, l.kept, l.field, l.type, l.isSigned, l.resolution,
                         l.offset, l.unit, l.value});
        for (std::size_t i = 0; i < r.analysis.fields.size(); ++i) {
            const FieldPlace& p = r.analysis.fields[i];
            const PgnField& f = p.field;
            std::string bits = f.Is_Variable() ? "var" : std::to_string(f.Bit_Length());
            // A cut field shows the bits kept and its full length: "4/8" when 4 of its 8 bits are
            // in the window.
            if (p.kept == FieldKept::Cut) bits = std::to_string(p.keptBits) + "/" + bits;
            const ShownValue shown = Map_Shown_Value(r, i, l, units);
            cells.push_back({Map_Byte_Bit_Text(p), bits, l.keptWords[static_cast<int>(p.kept)],
                             std::string(f.Name()), Field_Type_Name(f.Type()),
                             f.Is_Signed() ? l.yes : l.no, shown.resolution,
                             f.def->offset ? std::to_string(f.def->offset) : std::string(),
                             shown.unit, shown.text});
        }
        // Sized from the title line, so each line after it must have no more cells than that one.
        std::vector<std::size_t> width(cells[0].size(), 0);
        auto shown = [](const std::string& s) { // characters, not bytes, for the alignment
            std::size_t n = 0;
            // In UTF-8 the bytes after a character's first have the form 10xxxxxx and are skipped:
            // "°C" is three bytes and counts as 2.
            for (char c : s)
                if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
            return n;
        };
        for (const auto& line : cells)
            for (std::size_t c = 0; c < line.size(); ++c)
                width[c] = std::max(width[c], shown(line[c]));
        for (const auto& line : cells) {
            std::string text = " ";
            for (std::size_t c = 0; c < line.size(); ++c) {
                text += " " + line[c];
                // The width is the largest count in the column, so the difference cannot go below
                // 0. The last column needs no padding.
                if (c + 1 < line.size()) text.append(width[c] - shown(line[c]), ' ');
            }
            // Empty cells at the end of a line, such as a field without a unit or value, would
            // leave blanks behind.
            while (!text.empty() && text.back() == ' ')
                text.pop_back();
            o += text + "\n";
        }
    }
    o += l.totalBytes + ": " + std::to_string(map.totalBytes) + "\n";
    return o;
}

// Builds the whole page in one string: head and style, title and settings, the summary, then a
// heading and a table for each row. Labels, names and values pass through html() where they are
// added, while strings that already hold markup are appended as they are.
std::string Data_Map_Html(const DataMap& map, const DataMapHeader& h, const DataMapLabels& l,
                          const DataMapHtmlOptions& options) {
    std::string o;
    o += "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"/><title>" + html(l.title) + " - " +
         html(h.configuration) + "</title>\n";
    // Everything the page needs is in it: no style sheet, picture or script beside it. Cells do
    // not wrap, so columns take the width of their contents and no word is broken; a table's
    // header row is repeated on every printed page.
    o += "<style>body{font-family:sans-serif;font-size:9pt;margin:0} "
         "table{border-collapse:collapse;margin:0 0 6pt 0} "
         "td,th{border:1px solid #999;padding:1px 4px;text-align:left;white-space:nowrap} "
         "th{background:#eee} thead{display:table-header-group} tr{break-inside:avoid} "
         "h1{font-size:12pt;margin:0 0 4pt 0} "
         "h2{font-size:10pt;margin:8pt 0 2pt 0;break-after:avoid;page-break-after:avoid} "
         "p{margin:0 0 3pt 0} .page{border:none;margin:0} .page>thead>tr>td,"
         ".page>tbody>tr>td{border:none;padding:0} .pagehead{font-size:8pt;color:#333;"
         "padding-bottom:4pt} .cut{color:#a00000} .unknown{color:#555} "
         "@page{size:auto;margin:12mm}</style></head>\n<body>\n";
    const std::string pageHead = html(Data_Map_Page_Header(h, l));
    // Opens a table cell that holds the rest of the page; the same condition near the end closes
    // it, and the two must stay in step.
    if (options.pageHeader) // repeated at the top of every printed page by the outer table
        o += "<table class=\"page\"><thead><tr><td class=\"pagehead\">" + pageHead +
             "</td></tr></thead><tbody><tr><td>\n";
    o += "<h1>" + html(l.title) + ": " + html(h.configuration) + "</h1>\n";
    std::string settings = html(l.date) + " " + html(h.date);
    if (h.hasSettings)
        settings += ", " + html(l.deviceType) + " " + html(h.deviceType) + ", " +
                    html(l.ipAddress) + " " + html(h.ipAddress) + ", " + html(l.port) + " " +
                    html(h.port) + ", " + html(l.protocol) + " " + html(h.protocol);
    o += "<p>" + settings + "</p>\n";
    o += "<p>" + html(l.totalBytes) + ": " + std::to_string(map.totalBytes) + "</p>\n";

    // The summary: one line a row.
    o += "<table class=\"summary\"><thead><tr>";
    // The titles stand in the order in which the loop below writes the cells.
    for (const std::string* head :
         {&l.row, &l.pgn, &l.name, &l.source, &l.framing, &l.bufferOffset, &l.bytes, &l.mnemonic})
        o += "<th>" + html(*head) + "</th>";
    o += "</tr></thead><tbody>\n";
    for (const MapRow& r : map.rows) {
        o += "<tr><td>" + std::to_string(r.row) + "</td><td>" + std::to_string(r.pgn) +
             "</td><td>" + html(r.name) + "</td><td>" + std::to_string(r.source) + "</td><td>" +
             html(l.framings[framingIndex(r)]) + "</td><td>" +
             std::to_string(r.window.bufferOffset) + "</td><td>" + std::to_string(r.bufferBytes) +
             "</td><td>" + html(r.mnemonic) + "</td></tr>\n";
    }
    o += "</tbody></table>\n";

    // Each row's fields: those the window keeps or cuts, then the names of those outside it.
    for (const MapRow& r : map.rows) {
        o += "<h2>" + html(l.row) + " " + std::to_string(r.row) + ": " + html(l.pgn) + " " +
             std::to_string(r.pgn) + (r.name.empty() ? "" : " " + html(r.name)) + "</h2>\n";
        o += "<p>" + html(l.source) + " " + std::to_string(r.source) + ", " +
             html(l.framings[framingIndex(r)]) + ", " + html(l.window) + " " +
             html(Map_Window_Text(r)) + ", " + html(l.bufferBytes) + " " +
             html(Map_Buffer_Text(r)) + "</p>\n";
        if (r.analysis.fields.empty()) {
            o += "<p>" + html(l.noFields) + "</p>\n";
            continue;
        }
        // Both strings are filled in one pass over the fields and written afterwards, so a table
        // or a line of names appears only when it has something in it.
        std::string outside;
        std::string rows;
        for (std::size_t i = 0; i < r.analysis.fields.size(); ++i) {
            const FieldPlace& p = r.analysis.fields[i];
            const PgnField& f = p.field;
            if (p.kept == FieldKept::Outside) {
                if (!outside.empty()) outside += ", ";
                // Escaped here, because the finished list goes into the page as it is.
                outside += html(f.Name());
                continue;
            }
            std::string bits = f.Is_Variable() ? "var" : std::to_string(f.Bit_Length());
            if (p.kept == FieldKept::Cut) bits = std::to_string(p.keptBits) + "/" + bits;
            const ShownValue shown = Map_Shown_Value(r, i, l, options.units);
            // The class is the fixed English word, not the label shown, so the style rules for
            // .cut and .unknown match in whatever language the labels are.
            rows += std::string("<tr class=\"") + Field_Kept_Word(p.kept) + "\">";
            for (const std::string& cell :
                 {Map_Byte_Bit_Text(p), bits, l.keptWords[static_cast<int>(p.kept)],
                  std::string(f.Name()), std::string(Field_Type_Name(f.Type())),
                  f.Is_Signed() ? l.yes : l.no, shown.resolution,
                  f.def->offset ? std::to_string(f.def->offset) : std::string(), shown.unit,
                  shown.text})
                rows += "<td>" + html(cell) + "</td>";
            rows += "</tr>\n";
        }
        // A row whose fields all lie outside the window gets no empty table, just the line of
        // names below.
        if (!rows.empty()) {
            o += "<table><thead><tr>";
            for (const std::string* head :
                 {&l.byteBit, &l.bits, &l.kept, &l.field, &l.type, &l.isSigned, &l.resolution,
                  &l.offset, &l.unit, &l.value})
                o += "<th>" + html(*head) + "</th>";
            o += "</tr></thead><tbody>\n" + rows + "</tbody></table>\n";
        }
        if (!outside.empty())
            o += "<p class=\"outside\">" + html(l.keptWords[static_cast<int>(FieldKept::Outside)]) +
                 ": " + outside + "</p>\n";
    }
    if (options.pageHeader) o += "</td></tr></tbody></table>\n";
    o += "</body></html>\n";
    return o;
}

// Gives plain text, such as "title - boat - type, address:port TCP - date"; Data_Map_Html escapes
// it before putting it into the page. Without settings the middle part is left out.
std::string Data_Map_Page_Header(const DataMapHeader& h, const DataMapLabels& l) {
    std::string t = l.title + " - " + h.configuration;
    if (h.hasSettings)
        t += " - " + h.deviceType + ", " + h.ipAddress + ":" + h.port + " " + h.protocol;
    return t + " - " + h.date;
}

} // namespace cf
