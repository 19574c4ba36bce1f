/*
 * Chooses how a catalog value is shown, as a scale, a shift and a unit text, and maps the unit
 * systems to and from their words. Units without a rule pass through unchanged.
 */
#include "core/catalog/Units.h"

#include <cctype>
#include <numbers>
#include <string>

namespace cf {

namespace {

// Only `s` is lowered, so `part` must be given in lower case.
bool containsNoCase(std::string_view s, std::string_view part) {
    std::string low;
    for (char c : s)
        low += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return low.find(part) != std::string::npos;
}

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
// A nautical mile is 1852 m and an hour 3600 s, so 10 m/s is shown as about 19.44 kn.
constexpr double kKnotsPerMetreSecond = 3600.0 / 1852.0;
constexpr double kNauticalMilesPerMetre = 1.0 / 1852.0;

} // namespace

std::optional<UnitSystem> Unit_System_Of(std::string_view word) {
    if (word == "si") return UnitSystem::Si;
    if (word == "nautical") return UnitSystem::Nautical;
    return std::nullopt;
}

const char* Unit_System_Word(UnitSystem s) {
    return s == UnitSystem::Nautical ? "nautical" : "si";
}

UnitConversion Unit_Conversion(std::string_view unit, std::string_view fieldId, UnitSystem s) {
    UnitConversion c;
    // The view still points at the caller's text, which has to outlive the returned conversion
    // when the unit is kept.
    c.unit = unit;
    if (s == UnitSystem::Si) return c;
    if (unit == "rad") return {kDegreesPerRadian, 0, "\u00B0"};
    if (unit == "rad/s") return {kDegreesPerRadian, 0, "\u00B0/s"};
    if (unit == "m/s") return {kKnotsPerMetreSecond, 0, "kn"};
    // Here the shift matters: 293.15 K is shown as 20 degrees.
    if (unit == "K") return {1, -273.15, "\u00B0C"};
    if (unit == "Pa") return {0.01, 0, "hPa"};
    if (unit == "m" && (containsNoCase(fieldId, "distance") || containsNoCase(fieldId, "log")))
        return {kNauticalMilesPerMetre, 0, "nm"};
    return c;
}

} // namespace cf
