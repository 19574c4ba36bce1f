#pragma once
// Decoders for the program on the Ethernet side, generated from the data map: a self-contained
// C99 header and a Python module (standard library only) that read the fields of the 2000-byte
// receive buffer by the map's own decoding rules, so that nobody writes the bit extraction, sign,
// offset, resolution and "not available" codes by hand. Both are made from one field table,
// Decoder_Table; the values are in the catalog's units.

#include "core/catalog/DataMap.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace cf {

// A whole field of a row, at its place in the buffer.
struct DecoderField {
    int row = 0;
    std::string id; // the catalog's id, made a valid identifier (unique within the row)
    std::string name;
    int64_t byte = 0; // buffer byte of its first bit
    int bit = 0;      // bit within it, 0 the least significant
    int bits = 0;
    bool isSigned = false;
    double resolution = 1;
    int32_t offset = 0;
    std::string unit;
    std::string type;      // the catalog's field type: "NUMBER", "LOOKUP", ...
    bool isNumber = false; // read as a number (also by C); else a string (Python only)
    // For LOOKUP and BITLOOKUP: the names of the values (bits).
    std::vector<std::pair<uint32_t, std::string>> lookup;
    bool notAvailableNamed = false; // a lookup names the "not available" code: it is a value
    bool errorNamed = false;        // and the "error" code
};

// A field the decoders leave out, and why.
struct LeftOutField {
    int row = 0;
    std::string id;
    std::string why;
};

struct RowSliceInfo {
    int row = 0;
    int64_t offset = 0;
    int64_t bytes = 0;
};

struct DecoderTable {
    std::vector<DecoderField> fields; // in row order, then the catalog's
    std::vector<LeftOutField> leftOut;
    std::vector<RowSliceInfo> rows; // every row with a slice
};

DecoderTable Decoder_Table(const DataMap& map);

// The C99 header `cf40718_map.h` for the configuration named `configuration`.
std::string Decoder_C_Header(const DataMap& map, const std::string& configuration);
// The Python module for the configuration named `configuration`.
std::string Decoder_Python_Module(const DataMap& map, const std::string& configuration);

} // namespace cf
