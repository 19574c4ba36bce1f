#pragma once
// The units values are shown in: the catalog's (SI: radians, metres a second, kelvin, pascal,
// metres) or the ones on a boat's displays (degrees, knots, degrees Celsius, hectopascal,
// nautical miles for distances, metres for depths and heights). The one place where a value is
// converted for showing; files for programs (the JSON map, the generated decoders) keep the
// catalog's units.

#include <cstdint>
#include <optional>
#include <string_view>

namespace cf {

enum class UnitSystem : uint8_t { Si, Nautical };

// "si", "nautical"; nullopt for any other word.
std::optional<UnitSystem> Unit_System_Of(std::string_view word);
const char* Unit_System_Word(UnitSystem s);

// A value in the catalog's unit is shown as value * scale + shift, in `unit`.
struct UnitConversion {
    double scale = 1;
    double shift = 0;
    std::string_view unit; // the catalog's own when nothing changes
    bool Changes() const { return scale != 1 || shift != 0; }
};

// How a field with the catalog's unit `unit` and the id `fieldId` is shown in `s`. A length in
// metres is a distance (nautical miles) when the field is a distance or a log, otherwise a depth,
// height or offset (metres).
UnitConversion Unit_Conversion(std::string_view unit, std::string_view fieldId, UnitSystem s);

} // namespace cf
