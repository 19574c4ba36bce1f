/*
 * Turns a data map into source code that decodes the receive buffer, as a C header or a Python
 * module. Decoder_Table does the choosing: it places what can be decoded in fields, the rest in
 * leftOut with a reason, and the rows' buffer slices in rows. Both generators call it themselves,
 * write its result out as tables and append a fixed runtime text that reads the buffer through
 * those tables. The decoding rules therefore stand twice, once in C and once in Python, and a
 * change to one runtime has to be matched in the other.
 */
#include "core/catalog/DecoderSource.h"

#include "core/editors/ReceiveChecks.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <set>

namespace cf {

namespace {

// The limits are those of the generated readers: they gather a field into a 64-bit raw value, and
// they reinterpret a FLOAT as a 32-bit IEEE number, so any other FLOAT width is refused.
bool isNumberType(const PgnField& f) {
    switch (f.Type()) {
    case FieldType::NUMBER:
    case FieldType::LOOKUP:
    case FieldType::BITLOOKUP:
    case FieldType::DATE:
    case FieldType::TIME:
    case FieldType::DURATION:
    case FieldType::MMSI:
        return f.Bit_Length() >= 1 && f.Bit_Length() <= 64;
    case FieldType::FLOAT:
        return f.Bit_Length() == 32;
    default:
        return false;
    }
}

bool isStringType(FieldType t) {
    return t == FieldType::STRING_FIX || t == FieldType::STRING_LZ || t == FieldType::STRING_LAU;
}

// The catalog's id as an identifier of C and Python: letters, digits and '_'.
std::string identifier(std::string_view id) {
    std::string out;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        out += ok ? c : '_';
    }
    // Neither language lets an identifier start with a digit, so "2nd" becomes "_2nd"; an empty id
    // becomes "_".
    if (out.empty() || (out[0] >= '0' && out[0] <= '9')) out.insert(out.begin(), '_');
    return out;
}

// Seventeen significant digits are enough to read back the same double; the price is text such as
// 0.10000000000000001 for 0.1.
std::string number(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// A C string literal: printable ASCII as is, every other byte, the backslash, the quote and '?'
// (no trigraph) escaped.
std::string cString(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"' || c == '?') {
            out += '\\';
            out += c;
        } else if (u >= 0x20 && u < 0x7F) {
            out += c;
        } else {
            char buf[8];
            // An octal escape ends after three digits, so a digit that follows in the text is not
            // drawn into it, as it could be with a hex escape. A newline becomes \012.
            std::snprintf(buf, sizeof buf, "\\%03o", u);
            out += buf;
        }
    }
    return out + "\"";
}

// Text for a comment of either language: printable ASCII, no end of a C comment.
std::string commentText(std::string_view s) {
    std::string out;
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        out += u >= 0x20 && u < 0x7F ? c : '?';
    }
    // Overwriting the asterisk removes one terminator per pass, so the loop ends.
    for (std::size_t at; (at = out.find("*/")) != std::string::npos;)
        out[at] = '?';
    return out;
}

// A Python string literal (JSON's escapes, ASCII only, are Python's too).
std::string pyString(std::string_view s) {
    // The replace handler matters: with the default one, dump throws on text that is not valid
    // UTF-8.
    return nlohmann::json(std::string(s))
        .dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

std::string place(const DecoderField& f) {
    return "byte " + std::to_string(f.byte) + " bit " + std::to_string(f.bit) + ", " +
           std::to_string(f.bits) + " bits";
}

} // namespace

// Goes through the rows in map order, and the fields keep that order, which the C header relies on
// for its indexes. Fillers and fields outside the window are dropped without a note; a cut field,
// one of unknown place or one of an unsupported type goes to leftOut.
DecoderTable Decoder_Table(const DataMap& map) {
    DecoderTable t;
    for (const MapRow& r : map.rows) {
        // A row without buffer bytes gets no slice. The generated fill checks find no entry for it
        // and treat it as filled.
        if (r.bufferBytes > 0) t.rows.push_back({r.row, r.window.bufferOffset, r.bufferBytes});
        std::set<std::string> ids;
        for (const FieldPlace& p : r.analysis.fields) {
            const PgnField& f = p.field;
            if (f.Is_Filler() || p.kept == FieldKept::Outside) continue;
            std::string id = identifier(f.Id());
            // Ids need to be unique only within a row, since the row number is part of the C
            // function name and of the Python key. A third "temp" fails on "temp" and "temp_2" and
            // becomes "temp_3". Left-out fields take an id as well, so their notes name them
            // unambiguously.
            for (int n = 2; !ids.insert(id).second; ++n)
                id = identifier(f.Id()) + "_" + std::to_string(n);
            // The bits that are left would decode to a wrong number, so a field with, say, 8 of 16
            // bits kept is only reported.
            if (p.kept == FieldKept::Cut) {
                t.leftOut.push_back({r.row, id,
                                     "cut by the row's window (" + std::to_string(p.keptBits) +
                                         " of " + std::to_string(f.Bit_Length()) + " bits kept)"});
                continue;
            }
            if (p.kept == FieldKept::Unknown) {
                t.leftOut.push_back({r.row, id, "its place depends on the data"});
                continue;
            }
            const bool num = isNumberType(f);
            // The Python string reader slices whole bytes and ignores the bit position, so a
            // string has to start at bit 0 of its buffer byte.
            if (!num && !(isStringType(f.Type()) && p.bufferBit == 0)) {
                t.leftOut.push_back({r.row, id,
                                     std::string("a field of type ") + Field_Type_Name(f.Type()) +
                                         ", not a number or a string"});
                continue;
            }
            DecoderField d;
            d.row = r.row;
            d.id = id;
            d.name = std::string(f.Name());
            d.byte = p.bufferByte;
            d.bit = p.bufferBit;
            d.bits = f.Bit_Length();
            d.isSigned = f.Is_Signed();
            // Zero or less would wipe out or flip the value when multiplied; 1 leaves it as it is.
            d.resolution = f.def->resolution > 0 ? f.def->resolution : 1;
            d.offset = f.def->offset;
            d.unit = std::string(f.Unit());
            d.type = Field_Type_Name(f.Type());
            d.isNumber = num;
            for (const auto& [value, name] : f.Lookup_Values())
                d.lookup.emplace_back(value, std::string(name));
            // The highest code normally means not available and the one below it error, unless the
            // lookup names them as real values. Unsigned 4 bits give max 15 and error 14; signed 8
            // bits give all 255, max 127 and error 126. Below a max of 7 there is no error code,
            // so 2 bits reserve only 3. Width 64 is handled apart because shifting by the full
            // width is undefined.
            if (f.Type() == FieldType::LOOKUP && d.bits >= 2) {
                const uint64_t all = d.bits == 64 ? ~uint64_t{0} : (uint64_t{1} << d.bits) - 1;
                const uint64_t max = d.isSigned ? all >> 1 : all;
                d.notAvailableNamed = f.Lookup_Name(max).has_value();
                d.errorNamed = max >= 7 && f.Lookup_Name(max - 1).has_value();
            }
            t.fields.push_back(std::move(d));
        }
    }
    return t;
}

std::string Decoder_C_Header(const DataMap& map, const std::string& configuration) {
    const DecoderTable t = Decoder_Table(map);
    // Pointers into t.fields, valid because t is const and lives to the end of the function. A
    // position in this list is the index used by cf_fields, cf_lookup_codes_ and the wrapper
    // functions, so all three must be written in this order.
    std::vector<const DecoderField*> fields;
    for (const DecoderField& f : t.fields)
        if (f.isNumber) fields.push_back(&f);
    std::string o;
    // The buffer size is plain text in this banner, while CF_BUFFER_BYTES comes from
    // kReceiveBufferBytes; a change of the constant needs the text changed too. The string.h
    // include serves the memcpy in cf_read.
    o +=
        "/* Decoder of the receive buffer of the configuration \"" + commentText(configuration) +
        "\",\n"
        "   generated by cf40718 map --format c. Self-contained C99, also C++.\n\n"
        "   cf_read(buffer, &cf_fields[i], &value) reads field i of the 2000-byte receive buffer\n"
        "   by the data map's rules: little-endian bits, two's complement when signed, the offset\n"
        "   added, times the resolution. It returns 1 with the value, or 0 for \"not available\"\n"
        "   or \"error\" (and for a row whose slice is all 0xFF: never filled). Lookups and bit\n"
        "   lookups give their raw number. Values and units are the catalog's (SI: radians, "
        "metres\n"
        "   a second, kelvin, pascal, metres). */\n"
        "#ifndef CF40718_MAP_H\n#define CF40718_MAP_H\n\n#include <string.h>\n\n";
    o += "#define CF_BUFFER_BYTES " + std::to_string(kReceiveBufferBytes) + "\n\n";
    o += "struct cf_field {\n    int row;\n    const char *id;\n    const char *name;\n"
         "    unsigned byte;\n    unsigned bit;\n    unsigned bits;\n    int is_signed;\n"
         "    double resolution;\n    double offset;\n    const char *unit;\n"
         "    const char *type;\n};\n\n";
    o += "#define CF_FIELD_COUNT " + std::to_string(fields.size()) + "\n\n";
    o += "static const struct cf_field cf_fields[] = {\n";
    auto leftOutOf = [&](int row) {
        for (const LeftOutField& l : t.leftOut)
            if (l.row == row)
                o += "    /* left out: row " + std::to_string(row) + " " + commentText(l.id) +
                     ", " + commentText(l.why) + " */\n";
        for (const DecoderField& f : t.fields)
            if (f.row == row && !f.isNumber)
                o += "    /* left out: row " + std::to_string(row) + " " + commentText(f.id) +
                     ", a string (read by the Python decoder) */\n";
    };
    // Same row order as in Decoder_Table, so the entries come out in the order of fields. That
    // holds as long as a row number occurs once in map.rows; a repeated one would write its fields
    // twice and shift the indexes after it.
    for (const MapRow& r : map.rows) {
        o += "    /* row " + std::to_string(r.row) + ": PGN " + std::to_string(r.pgn) + " " +
             commentText(r.name) + ", source " + std::to_string(r.source) + " */\n";
        for (const DecoderField* f : fields) {
            if (f->row != r.row) continue;
            o += "    {" + std::to_string(f->row) + ", " + cString(f->id) + ", " +
                 cString(f->name) + ", " + std::to_string(f->byte) + ", " + std::to_string(f->bit) +
                 ", " + std::to_string(f->bits) + ", " + (f->isSigned ? "1" : "0") + ", " +
                 number(f->resolution) + ", " + number(f->offset) + ", " + cString(f->unit) + ", " +
                 cString(f->type) + "},\n";
        }
        leftOutOf(r.row);
    }
    // C has no empty initializer list before C23, so a dummy entry stands in. CF_FIELD_COUNT stays
    // 0, and cf_read returns 0 for its zero bits.
    if (fields.empty()) o += "    {0, \"\", \"\", 0, 0, 0, 0, 1.0, 0.0, \"\", \"\"} /* none */\n";
    o += "};\n\n";
    // What cf_read needs beside the table.
    o += "/* Per field of cf_fields: 1 when its lookup names the \"not available\" code, 2 the\n"
         "   \"error\" code: then that code is a value. */\n"
         "static const unsigned char cf_lookup_codes_[] = {";
    // Bit flags, so a lookup that names both codes gets 3.
    for (std::size_t i = 0; i < fields.size(); ++i)
        o += std::string(i ? ", " : "") + std::to_string((fields[i]->notAvailableNamed ? 1 : 0) |
                                                         (fields[i]->errorNamed ? 2 : 0));
    if (fields.empty()) o += "0";
    o += "};\n\n/* Each row's slice of the buffer: row, offset, bytes. */\n"
         "static const struct cf_row_slice_ {\n    int row;\n    unsigned offset;\n"
         "    unsigned bytes;\n} cf_rows_[] = {";
    for (std::size_t i = 0; i < t.rows.size(); ++i)
        o += std::string(i ? ", " : "") + "{" + std::to_string(t.rows[i].row) + ", " +
             std::to_string(t.rows[i].offset) + ", " + std::to_string(t.rows[i].bytes) + "}";
    if (t.rows.empty()) o += "{0, 0, 0}";
    o += "};\n#define CF_ROW_COUNT_ " + std::to_string(t.rows.size()) + "\n\n";
    // cf_read checks the bounds, then the row's fill, then gathers bits from the lowest up. With
    // byte 10, bit 4, 12 bits, it takes the upper four bits of byte 10, then byte 11 shifted left
    // by 4. Reserved codes are tested on the raw value, before sign extension: signed 16-bit
    // 0xFFFE passes, becomes -2, and with offset 0 and resolution 0.01 gives -0.02. The codes are
    // found by comparing addresses, so f must point into cf_fields; a copy of an entry loses its
    // named-code exceptions.
    o += R"(static inline int cf_same_(const char *a, const char *b) {
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

/* 0 when every byte of the row's slice is 0xFF: no message filled it. */
static inline int cf_filled_(const unsigned char *buffer, int row) {
    unsigned k, i;
    for (k = 0; k != CF_ROW_COUNT_; ++k) {
        if (cf_rows_[k].row != row) continue;
        for (i = 0; i < cf_rows_[k].bytes; ++i)
            if (buffer[cf_rows_[k].offset + i] != 0xFF) return 1;
        return 0;
    }
    return 1;
}

static inline int cf_read(const unsigned char *buffer, const struct cf_field *f, double *value) {
    unsigned long long raw = 0, all, max;
    unsigned got = 0, byte = f->byte, shift = f->bit, k;
    int codes = 0;
    if (f->bits == 0 || f->bits > 64 || f->bit > 7) return 0;
    if (f->byte + (f->bit + f->bits + 7) / 8 > CF_BUFFER_BYTES) return 0;
    if (!cf_filled_(buffer, f->row)) return 0;
    for (k = 0; k != CF_FIELD_COUNT; ++k)
        if (f == &cf_fields[k]) codes = cf_lookup_codes_[k];
    while (got < f->bits) {
        raw |= (unsigned long long)(buffer[byte] >> shift) << got;
        got += 8 - shift;
        shift = 0;
        ++byte;
    }
    all = f->bits == 64 ? ~0ULL : (1ULL << f->bits) - 1;
    raw &= all;
    max = f->is_signed ? all >> 1 : all;
    if (f->bits >= 2) {
        if (raw == max && !(codes & 1)) return 0;          /* not available */
        if (max >= 7 && raw == max - 1 && !(codes & 2)) return 0; /* error */
    }
    if (cf_same_(f->type, "LOOKUP") || cf_same_(f->type, "BITLOOKUP")) {
        *value = (double)raw;
        return 1;
    }
    if (cf_same_(f->type, "FLOAT")) {
        unsigned int b32 = (unsigned int)raw;
        float fl;
        if (((b32 >> 23) & 0xFFu) == 0xFFu) return 0; /* no number, or infinite */
        memcpy(&fl, &b32, sizeof fl);
        *value = (double)fl;
        return 1;
    }
    {
        long long v = (long long)raw;
        if (f->is_signed && f->bits < 64 && ((raw >> (f->bits - 1)) & 1)) v = (long long)(raw | ~all);
        *value = ((double)v + f->offset) * (f->resolution > 0 ? f->resolution : 1.0);
    }
    return 1;
}

)";
    // Counts along with fields, so each wrapper passes the table entry of its own field.
    std::size_t index = 0;
    for (const DecoderField* f : fields) {
        o += "/* " + commentText(f->name) + (f->unit.empty() ? "" : ", " + commentText(f->unit)) +
             ", " + place(*f) + " */\n";
        o += "static inline int cf_row" + std::to_string(f->row) + "_" + f->id +
             "(const unsigned char *buffer, double *value) {\n    return cf_read(buffer, "
             "&cf_fields[" +
             std::to_string(index++) + "], value);\n}\n\n";
    }
    o += "#endif /* CF40718_MAP_H */\n";
    return o;
}

// Unlike the C header, it keeps strings and writes the lookup names out. _value looks a raw value
// up before it tests the reserved codes, so a named code wins there and notAvailableNamed and
// errorNamed are not needed.
std::string Decoder_Python_Module(const DataMap& map, const std::string& configuration) {
    const DecoderTable t = Decoder_Table(map);
    std::string o;
    o +=
        "\"\"\"Decoder of the receive buffer of the configuration " + pyString(configuration) +
        ",\ngenerated by cf40718 map --format python. Standard library only.\n\n"
        "decode(buffer) reads every field of FIELDS from the 2000-byte receive buffer by the data\n"
        "map's rules and returns a dict from (row, id) to the value: a number scaled, a lookup's\n"
        "name, a string, or None for \"not available\", \"error\" and a row never filled (its\n"
        "slice all 0xFF). Values and units are the catalog's (SI: radians, metres a second,\n"
        "kelvin, pascal, metres).\n\"\"\"\n\n";
    o += "import struct\n\nUNITS = \"catalog\"\nBUFFER_BYTES = " +
         std::to_string(kReceiveBufferBytes) + "\n\n";
    o += "FIELDS = [\n";
    for (const DecoderField& f : t.fields) {
        o += "    {\"row\": " + std::to_string(f.row) + ", \"id\": " + pyString(f.id) +
             ", \"name\": " + pyString(f.name) + ", \"byte\": " + std::to_string(f.byte) +
             ", \"bit\": " + std::to_string(f.bit) + ", \"bits\": " + std::to_string(f.bits) +
             ", \"signed\": " + (f.isSigned ? "True" : "False") +
             ", \"resolution\": " + number(f.resolution) +
             ", \"offset\": " + std::to_string(f.offset) +
             ", \"unit\": " + (f.unit.empty() ? "None" : pyString(f.unit)) +
             ", \"type\": " + pyString(f.type);
        // The key is left out when there are no names; _value then falls back to an empty dict.
        if (!f.lookup.empty()) {
            o += ", \"lookup\": {";
            for (std::size_t i = 0; i < f.lookup.size(); ++i)
                o += std::string(i ? ", " : "") + std::to_string(f.lookup[i].first) + ": " +
                     pyString(f.lookup[i].second);
            o += "}";
        }
        o += "},\n";
    }
    for (const LeftOutField& l : t.leftOut)
        o += "    # left out: row " + std::to_string(l.row) + " " + commentText(l.id) + ", " +
             commentText(l.why) + "\n";
    o += "]\n\n_ROWS = {";
    for (std::size_t i = 0; i < t.rows.size(); ++i)
        o += std::string(i ? ", " : "") + std::to_string(t.rows[i].row) + ": (" +
             std::to_string(t.rows[i].offset) + ", " + std::to_string(t.rows[i].bytes) + ")";
    o += "}\n";
    // The three string kinds differ in their length. STRING_FIX takes it from bits; STRING_LZ has
    // a first byte that does not count itself, so 3 means bytes 1 to 3; STRING_LAU has one that
    // counts itself and the encoding byte, so 5 leaves three bytes of text. An encoding byte of 0
    // means two-byte little-endian units, anything else single bytes. A string running past the
    // buffer's end gives None. _fixed stops at 0x00 or 0xFF and then strips the tail, so "AB@@ "
    // becomes "AB". decode tests the row's fill first, and a buffer that is too short raises
    // ValueError.
    o += R"PY(

def _filled(buffer, row):
    offset, size = _ROWS.get(row, (0, 0))
    return size == 0 or any(b != 0xFF for b in buffer[offset:offset + size])


def _raw(buffer, f):
    start, bits = f["byte"], f["bits"]
    data = bytes(buffer[start:start + (f["bit"] + bits + 7) // 8])
    return (int.from_bytes(data, "little") >> f["bit"]) & ((1 << bits) - 1)


def _fixed(data):
    """A string without its padding: it ends at 0x00 or 0xFF, '@' and blanks at its end go."""
    n = 0
    while n < len(data) and data[n] not in (0x00, 0xFF):
        n += 1
    while n > 0 and data[n - 1] in (0x40, 0x20):
        n -= 1
    return "".join("?" if c < 0x20 or c == 0x7F else chr(c) for c in data[:n])


def _string(buffer, f):
    rest = bytes(buffer[f["byte"]:BUFFER_BYTES])
    if not rest:
        return None
    if f["type"] == "STRING_FIX":
        n = f["bits"] // 8
        return _fixed(rest[:n]) if len(rest) >= n else None
    if f["type"] == "STRING_LZ":
        n = rest[0]
        return _fixed(rest[1:1 + n]) if len(rest) >= 1 + n else None
    if len(rest) < 2:
        return None
    n = rest[0]
    if n < 2:
        return ""
    if len(rest) < n:
        return None
    body = rest[2:n]
    if rest[1] != 0:
        return _fixed(body)
    text = []
    for i in range(0, len(body) - 1, 2):
        cp = body[i] | body[i + 1] << 8
        if cp == 0:
            break
        text.append(chr(cp))
    return "".join(text)


def _value(buffer, f):
    if f["type"].startswith("STRING"):
        return _string(buffer, f)
    bits = f["bits"]
    raw = _raw(buffer, f)
    lookup = f.get("lookup", {})
    if f["type"] == "LOOKUP" and raw in lookup:
        return lookup[raw]
    top = (1 << bits) - 1
    code = top >> 1 if f["signed"] else top
    if bits >= 2 and (raw == code or (code >= 7 and raw == code - 1)):
        return None  # not available, error
    if f["type"] == "BITLOOKUP":
        return raw
    if f["type"] == "FLOAT":
        if (raw >> 23) & 0xFF == 0xFF:
            return None  # no number, or infinite
        return struct.unpack("<f", raw.to_bytes(4, "little"))[0]
    value = raw - (1 << bits) if f["signed"] and bits < 64 and raw >> (bits - 1) & 1 else raw
    return (value + f["offset"]) * (f["resolution"] if f["resolution"] > 0 else 1)


def decode(buffer):
    """{(row, id): value} for every field of FIELDS, from the receive buffer's bytes."""
    if len(buffer) < BUFFER_BYTES:
        raise ValueError("the receive buffer has %d bytes, not %d" % (len(buffer), BUFFER_BYTES))
    return {(f["row"], f["id"]): _value(buffer, f) if _filled(buffer, f["row"]) else None
            for f in FIELDS}
)PY";
    return o;
}

} // namespace cf
