/*
 * Reads the generated catalog tables through light views. A layout is found by binary search on
 * its PGN number and, when a number has several, chosen by comparing match fields with bits of the
 * payload. From there a layout reaches its fields by index, and a field reaches its texts by pool
 * offset and its value names by lookup table number. The layouts, fields and texts handed out
 * point into constant tables, so callers free nothing and views stay valid for the program's run.
 */
#include "core/catalog/PgnFields.h"

#include "core/catalog/FieldDecode.h"
#include "core/catalog/PgnCatalogData.h"

#include <algorithm>

namespace cf {

namespace cd = catalog_data;

namespace {

// The view ends at the first NUL after the offset, so texts in the pool have to be NUL-terminated.
// An offset at or past the pool's size gives an empty text.
std::string_view poolText(uint32_t at) {
    return at < cd::kFieldTextSize ? std::string_view(cd::kFieldText + at) : std::string_view();
}

std::span<const LookupValueDef> lookupValues(uint16_t lookup) {
    if (lookup == 0 || lookup > cd::kLookupCount) return {};
    const LookupTableDef& t = cd::kLookups[lookup - 1];
    return {cd::kLookupValues + t.first, t.count};
}

std::optional<std::string_view> findValue(uint16_t lookup, uint64_t value) {
    auto values = lookupValues(lookup);
    // The binary search needs the values of a table in ascending order. It stops at the first
    // value not below the one asked: with 0, 1 and 3 stored, asking for 2 lands on 3, which the
    // equality test then rejects.
    auto it = std::lower_bound(values.begin(), values.end(), value,
                               [](const LookupValueDef& v, uint64_t x) { return v.value < x; });
    if (it == values.end() || it->value != value) return std::nullopt;
    return poolText(it->name);
}

} // namespace

// The names are indexed by the enum's number, so a new FieldType needs its name at the same
// position here. A number past the end gives "".
const char* Field_Type_Name(FieldType t) {
    static const char* const kNames[] = {
        "NUMBER",
        "FLOAT",
        "DECIMAL",
        "LOOKUP",
        "INDIRECT_LOOKUP",
        "BITLOOKUP",
        "DYNAMIC_FIELD_KEY",
        "DYNAMIC_FIELD_LENGTH",
        "DYNAMIC_FIELD_VALUE",
        "TIME",
        "DURATION",
        "DATE",
        "PGN",
        "ISO_NAME",
        "STRING_FIX",
        "STRING_LZ",
        "STRING_LAU",
        "BINARY",
        "RESERVED",
        "SPARE",
        "MMSI",
        "VARIABLE",
        "FIELD_INDEX",
    };
    const auto i = static_cast<std::size_t>(t);
    return i < std::size(kNames) ? kNames[i] : "";
}

std::string_view PgnField::Id() const {
    return poolText(def->id);
}
std::string_view PgnField::Name() const {
    return poolText(def->name);
}
std::string_view PgnField::Unit() const {
    return poolText(def->unit);
}
std::optional<std::string_view> PgnField::Lookup_Name(uint64_t value) const {
    if (Type() != FieldType::LOOKUP) return std::nullopt;
    return findValue(def->lookup, value);
}
std::optional<std::string_view> PgnField::Bit_Name(unsigned bit) const {
    if (Type() != FieldType::BITLOOKUP) return std::nullopt;
    return findValue(def->lookup, bit);
}
std::vector<std::pair<uint32_t, std::string_view>> PgnField::Lookup_Values() const {
    std::vector<std::pair<uint32_t, std::string_view>> out;
    if (Type() != FieldType::LOOKUP && Type() != FieldType::BITLOOKUP) return out;
    for (const LookupValueDef& v : lookupValues(def->lookup))
        out.emplace_back(v.value, poolText(v.name));
    return out;
}

std::string_view PgnLayout::Id() const {
    return poolText(def->id);
}
std::string_view PgnLayout::Name() const {
    return poolText(def->name);
}
PgnField PgnLayout::Field(std::size_t i) const {
    // The index is not checked: from Field_Count() on it would reach the fields of another layout.
    return {&cd::kFields[def->firstField + i]};
}

std::span<const PgnLayoutDef> All_Pgn_Layouts() {
    return {cd::kLayouts, cd::kLayoutCount};
}

std::span<const PgnLayoutDef> Pgn_Layouts(uint32_t pgn) {
    auto all = All_Pgn_Layouts();
    // equal_range calls the comparison both as (entry, number) and as (number, entry), so the
    // lambda tells the two apart by type. The layouts must be sorted by PGN for this to work.
    auto [lo, hi] = std::equal_range(all.begin(), all.end(), pgn, [](const auto& a, const auto& b) {
        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, PgnLayoutDef>)
            return a.pgn < b;
        else
            return a < b.pgn;
    });
    return {lo, hi};
}

const PgnLayoutDef* Pick_Pgn_Layout(uint32_t pgn, std::span<const uint8_t> data) {
    auto layouts = Pgn_Layouts(pgn);
    if (layouts.empty()) return nullptr;
    if (data.empty() || layouts.size() == 1) return &layouts.front();
    for (const PgnLayoutDef& l : layouts) {
        PgnLayout layout{&l};
        bool fits = true;
        for (std::size_t i = 0; i < layout.Field_Count() && fits; ++i) {
            PgnField f = layout.Field(i);
            if (!f.Has_Match() || f.Bit_Offset() < 0 || f.Bit_Length() == 0 || f.Bit_Length() > 64)
                continue;
            // An 8-byte payload has 64 bits, so a match field at bit 60 with 8 bits would end at
            // 68 and is skipped.
            if (static_cast<std::size_t>(f.Bit_Offset() + f.Bit_Length()) > data.size() * 8)
                continue;
            // Going through uint32_t keeps a negative match from being sign-extended into the
            // upper 32 bits.
            fits = Read_Bits(data, f.Bit_Offset(), f.Bit_Length()) ==
                   static_cast<uint64_t>(static_cast<uint32_t>(f.def->match));
        }
        if (fits) return &l;
    }
    // When no variant fits, the first one is still returned, so a non-null result does not prove
    // that the match fields agree.
    return &layouts.front();
}

} // namespace cf
