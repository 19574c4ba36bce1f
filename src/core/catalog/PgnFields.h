#pragma once
// The field layouts of the PGN catalog: for every definition of a PGN (a number may have several,
// manufacturers' proprietary variants told apart by their match fields) its fields in order, with
// their bit positions, types, scaling, units and lookup tables. Compiled into the program from
// the @canboat/pgns package, like the catalog itself; the tables are constant data that costs
// nothing until a layout is read.

#include "core/editors/Framing.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace cf {

// The package's field types, in the package's order; Field_Type_Name gives its spelling.
enum class FieldType : uint8_t {
    NUMBER,
    FLOAT,
    DECIMAL,
    LOOKUP,
    INDIRECT_LOOKUP,
    BITLOOKUP,
    DYNAMIC_FIELD_KEY,
    DYNAMIC_FIELD_LENGTH,
    DYNAMIC_FIELD_VALUE,
    TIME,
    DURATION,
    DATE,
    PGN,
    ISO_NAME,
    STRING_FIX,
    STRING_LZ,
    STRING_LAU,
    BINARY,
    RESERVED,
    SPARE,
    MMSI,
    VARIABLE,
    FIELD_INDEX,
};

// "NUMBER", "LOOKUP", "STRING_LAU" ...
const char* Field_Type_Name(FieldType t);

// One field as the generator writes it. Texts are offsets into the catalog's text pool; read
// them through PgnField below.
struct PgnFieldDef {
    double resolution; // 0 when the field has none (strings, binary data)
    double rangeMin;   // NaN when the package gives no range
    double rangeMax;
    uint32_t id;
    uint32_t name;
    uint32_t unit;
    int32_t offset;     // added to the raw value before the resolution (excess-K)
    int32_t bitOffset;  // from the PGN's first bit; -1 after a field of variable length
    int32_t match;      // the value that selects this variant, when kFieldMatch is set
    uint16_t bitLength; // 0 when the length depends on the data
    uint16_t lookup;    // 1-based index of its lookup table, 0 none
    FieldType type;
    uint8_t flags;          // kField... below
    uint8_t bitLengthField; // order of the field that holds the length in bytes, 0 none
};

inline constexpr uint8_t kFieldSigned = 1;
inline constexpr uint8_t kFieldVariable = 2; // its length depends on the data
inline constexpr uint8_t kFieldMatch = 4;    // tells proprietary variants apart
inline constexpr uint8_t kFieldRepeat1 = 8;  // part of the first repeating set
inline constexpr uint8_t kFieldRepeat2 = 16; // part of the second repeating set

// One definition of a PGN.
struct PgnLayoutDef {
    uint32_t pgn;
    uint32_t id;
    uint32_t name;
    uint16_t firstField;
    uint16_t fieldCount;
    uint16_t length; // data bytes; the minimum when variableLength
    bool variableLength;
    PgnFraming framing;
    uint8_t repeatStart[2]; // 1-based order of the first field of each repeating set, 0 none
    uint8_t repeatSize[2];
    uint8_t repeatCount[2]; // order of the field counting the repetitions, 0 none
    uint8_t variant;        // 0-based, in the package's order
    uint8_t variantCount;
};

struct LookupTableDef {
    uint32_t first;
    uint32_t count;
};
struct LookupValueDef {
    uint32_t value; // the value, or the bit for a bit lookup
    uint32_t name;
};

// A field with its texts resolved.
struct PgnField {
    const PgnFieldDef* def;

    std::string_view Id() const;
    std::string_view Name() const;
    std::string_view Unit() const;
    FieldType Type() const { return def->type; }
    bool Is_Signed() const { return (def->flags & kFieldSigned) != 0; }
    bool Is_Variable() const { return (def->flags & kFieldVariable) != 0; }
    bool Has_Match() const { return (def->flags & kFieldMatch) != 0; }
    bool Repeats() const { return (def->flags & (kFieldRepeat1 | kFieldRepeat2)) != 0; }
    int Bit_Length() const { return def->bitLength; }
    int Bit_Offset() const { return def->bitOffset; }
    // Reserved and spare bits carry no value: cutting them is harmless.
    bool Is_Filler() const { return Type() == FieldType::RESERVED || Type() == FieldType::SPARE; }
    // The name of a value in the field's lookup table (a value lookup), or nullopt.
    std::optional<std::string_view> Lookup_Name(uint64_t value) const;
    // The name of a bit of a bit lookup, or nullopt.
    std::optional<std::string_view> Bit_Name(unsigned bit) const;
    // Every value (or bit, of a bit lookup) of its lookup table with its name, ascending; empty
    // for a field without one.
    std::vector<std::pair<uint32_t, std::string_view>> Lookup_Values() const;
};

// A definition of a PGN with its fields.
struct PgnLayout {
    const PgnLayoutDef* def;

    uint32_t Pgn() const { return def->pgn; }
    std::string_view Id() const;
    std::string_view Name() const;
    std::size_t Field_Count() const { return def->fieldCount; }
    PgnField Field(std::size_t i) const;
    int Variant() const { return def->variant; }
    int Variant_Count() const { return def->variantCount; }
};

// Every definition of a PGN (data page in bit 16), in the package's order; empty when the
// number has no layout.
std::span<const PgnLayoutDef> Pgn_Layouts(uint32_t pgn);

// Every definition of every PGN, in ascending number.
std::span<const PgnLayoutDef> All_Pgn_Layouts();

// The definition that fits a payload: the first variant whose match fields all hold their
// value in `data` (a match field the data is too short for does not count against it), the
// first variant without data, null when the number has no layout.
const PgnLayoutDef* Pick_Pgn_Layout(uint32_t pgn, std::span<const uint8_t> data = {});

} // namespace cf
