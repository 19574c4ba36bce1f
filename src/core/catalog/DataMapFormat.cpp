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

int framingIndex(const MapRow& r) {
    const std::string_view f = r.framing;
    return f == "fast packet" ? 1 : f == "transport protocol" ? 2 : 0;
}

// The field's value for a file, or "" when it has none.
std::string numberText(const MapRow& r, std::size_t i) {
    if (i >= r.values.size() || r.values[i].state != ValueState::Number) return {};
    const PgnField f = r.analysis.fields[i].field;
    const double res = f.def->resolution;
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

std::string csvCell(std::string_view s) {
    if (s.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(s);
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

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
    if (!s) return h;
    h.hasSettings = true;
    const int typeText = s->Device_Type == 1 ? kTxDeviceTypeDipSwitch : kTxDeviceTypeJumper;
    h.deviceType = Text_Of(texts, typeText);
    h.ipAddress = s->IP[0] + "." + s->IP[1] + "." + s->IP[2] + "." + s->IP[3];
    h.port = s->PORT;
    h.protocol = s->Protocol == 1 ? "TCP" : "UDP";
    return h;
}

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
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
    return buf;
}

std::string Map_Window_Text(const MapRow& r) {
    if (!r.windowValid) return "?";
    return std::to_string(r.window.startByte) + ".." +
           std::to_string(r.window.startByte + r.window.numBytes - 1);
}

std::string Map_Buffer_Text(const MapRow& r) {
    if (r.bufferBytes <= 0) return "-";
    return std::to_string(r.window.bufferOffset) + ".." +
           std::to_string(r.window.bufferOffset + r.bufferBytes - 1);
}

std::string Map_Byte_Bit_Text(const FieldPlace& p) {
    if (p.bufferByte < 0) return {};
    return std::to_string(p.bufferByte) + "." + std::to_string(p.bufferBit);
}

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

std::string Data_Map_Csv(const DataMap& map) {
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
        head += r.windowValid ? std::to_string(r.window.startByte) + "," +
                                    std::to_string(r.window.numBytes) + ","
                              : std::string(",,");
        head += std::to_string(r.window.bufferOffset) + "," + std::to_string(r.bufferBytes);
        if (r.analysis.fields.empty()) {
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
            o += "," + resolutionText(f) + "," + std::to_string(f.def->offset);
            o += "," + csvCell(f.Unit()) + "," + numberText(r, i);
            o += "," + csvCell(Map_Value_Text(r, i, english)) + "\r\n";
        }
    }
    return o;
}

std::string Data_Map_Text(const DataMap& map, const DataMapLabels& l) {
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
            if (p.kept == FieldKept::Cut) bits = std::to_string(p.keptBits) + "/" + bits;
            cells.push_back({Map_Byte_Bit_Text(p), bits, l.keptWords[static_cast<int>(p.kept)],
                             std::string(f.Name()), Field_Type_Name(f.Type()),
                             f.Is_Signed() ? l.yes : l.no, resolutionText(f),
                             f.def->offset ? std::to_string(f.def->offset) : std::string(),
                             std::string(f.Unit()), Map_Value_Text(r, i, l)});
        }
        std::vector<std::size_t> width(cells[0].size(), 0);
        auto shown = [](const std::string& s) { // characters, not bytes, for the alignment
            std::size_t n = 0;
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
                if (c + 1 < line.size()) text.append(width[c] - shown(line[c]), ' ');
            }
            while (!text.empty() && text.back() == ' ')
                text.pop_back();
            o += text + "\n";
        }
    }
    o += l.totalBytes + ": " + std::to_string(map.totalBytes) + "\n";
    return o;
}

std::string Data_Map_Html(const DataMap& map, const DataMapHeader& h, const DataMapLabels& l) {
    std::string o;
    o += "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"/><title>" + html(l.title) + " - " +
         html(h.configuration) + "</title>\n";
    o += "<style>body{font-family:sans-serif;font-size:10pt} table{border-collapse:collapse;"
         "margin-bottom:1em} td,th{border:1px solid #999;padding:2px 6px;text-align:left} "
         "th{background:#eee} .cut{color:#a00000} .outside{color:#777}</style></head>\n<body>\n";
    o += "<h1>" + html(l.title) + "</h1>\n<table class=\"header\">\n";
    auto headerRow = [&](const std::string& k, const std::string& v) {
        o += "<tr><th>" + html(k) + "</th><td>" + html(v) + "</td></tr>\n";
    };
    headerRow(l.configuration, h.configuration);
    headerRow(l.date, h.date);
    if (h.hasSettings) {
        headerRow(l.deviceType, h.deviceType);
        headerRow(l.ipAddress, h.ipAddress);
        headerRow(l.port, h.port);
        headerRow(l.protocol, h.protocol);
    }
    headerRow(l.totalBytes, std::to_string(map.totalBytes));
    o += "</table>\n";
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
        o += "<table><tr>";
        for (const std::string* head : {&l.byteBit, &l.bits, &l.kept, &l.field, &l.type,
                                        &l.isSigned, &l.resolution, &l.offset, &l.unit, &l.value})
            o += "<th>" + html(*head) + "</th>";
        o += "</tr>\n";
        for (std::size_t i = 0; i < r.analysis.fields.size(); ++i) {
            const FieldPlace& p = r.analysis.fields[i];
            const PgnField& f = p.field;
            std::string bits = f.Is_Variable() ? "var" : std::to_string(f.Bit_Length());
            if (p.kept == FieldKept::Cut) bits = std::to_string(p.keptBits) + "/" + bits;
            o += std::string("<tr class=\"") + Field_Kept_Word(p.kept) + "\">";
            for (const std::string& cell :
                 {Map_Byte_Bit_Text(p), bits, l.keptWords[static_cast<int>(p.kept)],
                  std::string(f.Name()), std::string(Field_Type_Name(f.Type())),
                  f.Is_Signed() ? l.yes : l.no, resolutionText(f),
                  f.def->offset ? std::to_string(f.def->offset) : std::string(),
                  std::string(f.Unit()), Map_Value_Text(r, i, l)})
                o += "<td>" + html(cell) + "</td>";
            o += "</tr>\n";
        }
        o += "</table>\n";
    }
    o += "</body></html>\n";
    return o;
}

} // namespace cf
