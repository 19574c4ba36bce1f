#pragma once
// Decoding the fields of a PGN's payload by the catalog's rules: little-endian, bits counted
// from the field's start; two's complement when signed, plus the field's offset (excess-K), times
// its resolution. The "not available" codes (all ones unsigned, the largest positive value
// signed) and, where that largest value is 7 or more, the "error" code below it give no number.

#include "core/catalog/PgnFields.h"

#include <cstdint>
#include <span>
#include <string>

namespace cf {

// The `bitLength` bits (1..64) of `data` from bit `bitOffset`, the first bit the least
// significant of its byte. The caller makes sure they lie inside `data`.
uint64_t Read_Bits(std::span<const uint8_t> data, int bitOffset, int bitLength);

enum class ValueState : uint8_t {
    Number,       // `number` holds the value; `text` the value with its unit, or a lookup name
    Text,         // a string, binary data or an ISO name: `text` only
    NotAvailable, // the field's "not available" code
    Error,        // the field's "error" code
    Missing,      // the data is too short for the field
    NoValue,      // reserved and spare bits, or a field this decoder does not read
    Cut,          // the row's window keeps only part of the field
    Outside,      // the row's window keeps none of it
    Unknown,      // its position depends on the data
    NotSeen,      // no message of the PGN from the row's source has been seen
};

struct FieldValue {
    ValueState state = ValueState::NoValue;
    double number = 0;
    std::string text; // see ValueState; for the states without a value, the word that says
                      // why: "not available", "error", "missing", "cut", "outside", ...
};

// "not available", "error", "missing", "cut", "outside", "unknown", "not seen"; "" for the other
// states.
const char* Value_State_Word(ValueState s);

// The field read from `data` at bit `bitOffset` of it; a field of variable length is read by
// its own length prefix (strings) and is missing when that prefix is.
FieldValue Decode_Field(PgnField f, std::span<const uint8_t> data, int bitOffset);

// The number with as many decimals as the resolution calls for, trailing zeros dropped:
// 44.1212224 for a resolution of 1e-7, 12.3 for 0.01 and 12.30.
std::string Format_Field_Number(double value, double resolution);

} // namespace cf
