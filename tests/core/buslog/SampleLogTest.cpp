// The sample bus log shipped with the tool decodes, through the catalog, to a boat: every value
// within the catalog's range and within what a small motor boat shows.
#include "core/buslog/LastPayloads.h"
#include "core/catalog/FieldDecode.h"
#include "core/catalog/PgnFields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace cf;

namespace {

// The macro is made a std::string first, as two string literals cannot be joined with +.
const std::string kBoatLog = std::string(CF_TEST_DATA) + "/buslog/boat.candump";

// Both limits are allowed values, so equal limits ask for an exact number, as 60 to 60 does for
// deviceClass.
struct Plausible {
    uint32_t pgn;
    int source;
    const char* field;
    double low, high;
};

// What the boat's displays would show, in the catalog's units (degrees for positions, radians
// for angles, m/s for speeds, metres for depth and altitude).
const Plausible kBoat[] = {
    {129025, 3, "latitude", 44.0, 44.1}, {129025, 3, "longitude", 9.8, 9.9},
    {129029, 3, "latitude", 44.0, 44.1}, {129029, 3, "longitude", 9.8, 9.9},
    {129029, 3, "altitude", -5, 20},     {129029, 3, "numberOfSvs", 4, 30},
    {129029, 3, "hdop", 0.5, 5},         {129029, 3, "date", 20000, 21000},
    {129026, 3, "sog", 2.5, 3.5},        {129026, 3, "cog", 3.4, 3.6},
    {127250, 5, "heading", 3.4, 3.6},    {127250, 5, "variation", 0.0, 0.1},
    {130306, 10, "windSpeed", 5, 10},    {130306, 10, "windAngle", 0.5, 0.9},
    {128267, 35, "depth", 10, 13},       {128267, 35, "offset", 0, 1},
    {127488, 20, "speed", 2000, 2400},   {126996, 5, "nmea2000Version", 1, 3},
    {60928, 3, "deviceClass", 60, 60},   {60928, 3, "industryGroup", 4, 4},
};

// Gives a pointer into the caller's list, valid only while that list lives unchanged. The
// non-const reference refuses a temporary, so callers have to keep Decode's result in a variable.
const FieldValue* Find_Value(std::vector<std::pair<std::string, FieldValue>>& values,
                             std::string_view id) {
    for (auto& [name, v] : values)
        if (name == id) return &v;
    return nullptr;
}

// The fields of fixed position of the last payload of `pgn` from `source`.
std::vector<std::pair<std::string, FieldValue>> Decode(const LastPayloads& seen, uint32_t pgn,
                                                       int source) {
    std::vector<std::pair<std::string, FieldValue>> out;
    const SeenPayload* p = seen.Find(pgn, source);
    // A payload that was not seen and a PGN without a layout both end in an empty list; Find_Value
    // then finds nothing and the caller's ASSERT_NE reports it.
    if (!p) return out;
    const PgnLayoutDef* def = Pick_Pgn_Layout(pgn, p->data);
    if (!def) return out;
    const PgnLayout layout{def};
    for (std::size_t i = 0; i < layout.Field_Count(); ++i) {
        const PgnField f = layout.Field(i);
        // A negative offset means the field has no fixed start, so the list ends with the last
        // field that can be placed without reading lengths.
        if (f.Bit_Offset() < 0) break;
        out.emplace_back(std::string(f.Id()), Decode_Field(f, p->data, f.Bit_Offset()));
    }
    return out;
}

} // namespace

TEST(SampleLog, DecodesToAPlausibleBoat) {
    LastPayloads seen;
    // A result that tests true ends the test, since the checks below need the payloads of the log.
    ASSERT_FALSE(Read_Last_Payloads(kBoatLog, seen));
    for (const Plausible& c : kBoat) {
        auto values = Decode(seen, c.pgn, c.source);
        const FieldValue* v = Find_Value(values, c.field);
        ASSERT_NE(v, nullptr) << c.pgn << " " << c.field;
        // The state is tested before the limits: a missing or not available value has no number
        // worth comparing, and its text tells which it was.
        ASSERT_EQ(v->state, ValueState::Number) << c.pgn << " " << c.field << ": " << v->text;
        EXPECT_GE(v->number, c.low) << c.pgn << " " << c.field;
        EXPECT_LE(v->number, c.high) << c.pgn << " " << c.field;
    }
}

TEST(SampleLog, EveryNumberLiesInTheCatalogsRange) {
    LastPayloads seen;
    ASSERT_FALSE(Read_Last_Payloads(kBoatLog, seen));
    const uint32_t pgns[] = {60928, 126996, 127250, 127488, 128267, 129025, 129026, 129029, 130306};
    const int sources[] = {1, 3, 5, 10, 20, 35};
    int decoded = 0;
    for (uint32_t pgn : pgns)
        for (int source : sources) {
            const SeenPayload* p = seen.Find(pgn, source);
            // The loops try 9 PGNs with 6 sources, 54 pairs; a pair the log does not hold is
            // passed over, not failed.
            if (!p) continue;
            const PgnLayout layout{Pick_Pgn_Layout(pgn, p->data)};
            for (std::size_t i = 0; i < layout.Field_Count(); ++i) {
                const PgnField f = layout.Field(i);
                if (f.Bit_Offset() < 0) break;
                const FieldValue v = Decode_Field(f, p->data, f.Bit_Offset());
                // A NaN minimum stands for no range. Without this test such a field would fail, as
                // an ordered comparison with NaN is false.
                if (v.state != ValueState::Number || std::isnan(f.def->rangeMin)) continue;
                ++decoded;
                EXPECT_GE(v.number, f.def->rangeMin) << pgn << "/" << source << " " << f.Id();
                EXPECT_LE(v.number, f.def->rangeMax) << pgn << "/" << source << " " << f.Id();
            }
        }
    // The skips above are silent, so this keeps the test from passing with little or nothing
    // decoded: at least 41 values must have been compared.
    EXPECT_GT(decoded, 40);
}

TEST(SampleLog, DevicesClaimAddressesAndTellWhatTheyAre) {
    LastPayloads seen;
    ASSERT_FALSE(Read_Last_Payloads(kBoatLog, seen));
    for (int source : {1, 3, 5, 10, 20, 35})
        EXPECT_NE(seen.Find(60928, source), nullptr) << source;
    // The first element is spelled as std::pair to give the list its type, which the bare braces
    // after it cannot do.
    for (auto [source, model] : {std::pair{3, "GNSS GP20"},
                                 {5, "Compass HC5"},
                                 {10, "Wind WS3"},
                                 {20, "Engine EG2"},
                                 {35, "Depth DT10"}}) {
        auto values = Decode(seen, 126996, source);
        const FieldValue* v = Find_Value(values, "modelId");
        ASSERT_NE(v, nullptr) << source;
        EXPECT_EQ(v->text, model);
    }
    for (auto [source, place] : {std::pair{3, "Wheelhouse roof"}, {35, "Hull, port side"}}) {
        auto values = Decode(seen, 126998, source);
        const FieldValue* v = Find_Value(values, "installationDescription1");
        ASSERT_NE(v, nullptr) << source;
        EXPECT_EQ(v->text, place);
    }
}
