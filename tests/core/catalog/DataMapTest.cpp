/*
 * Checks the way from a PGN number to readable values: a layout is picked from the catalog, a
 * row's byte window is laid over its fields, the rows are stacked into one buffer, and payload
 * bytes are decoded field by field. The early tests take these steps singly, and the data map
 * tests join them, first without payloads and then with a callback that supplies them. Expected
 * positions and values are constants worked out by hand from field lists and raw bytes, so they do
 * not lean on the code under test.
 */
#include "core/catalog/DataMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace cf {
namespace {

// Uses EXPECT because the ASSERT macros can only stand in functions that return void.
const PgnLayoutDef* Layout_Of(uint32_t pgn) {
    const PgnLayoutDef* l = Pick_Pgn_Layout(pgn);
    EXPECT_NE(l, nullptr) << pgn;
    return l;
}

// The result points into the analysis passed in, so the caller has to keep that analysis in a
// variable for as long as it uses the pointer. An id that is not found is recorded as a failure
// and gives null.
const FieldPlace* Place_Of(const WindowAnalysis& a, std::string_view id) {
    for (const FieldPlace& p : a.fields)
        if (p.field.Id() == id) return &p;
    ADD_FAILURE() << "no field " << id;
    return nullptr;
}

TEST(PgnFields, LayoutsCarryTheCatalogsFields) {
    PgnLayout gnss{Layout_Of(129029)};
    EXPECT_EQ(gnss.Name(), "GNSS Position Data");
    ASSERT_EQ(gnss.Field_Count(), 18u);
    PgnField lat = gnss.Field(3);
    EXPECT_EQ(lat.Id(), "latitude");
    EXPECT_EQ(lat.Name(), "Latitude");
    EXPECT_EQ(lat.Unit(), "deg");
    EXPECT_EQ(lat.Type(), FieldType::NUMBER);
    EXPECT_TRUE(lat.Is_Signed());
    // Bit 56 is the start of byte 7, counted from 0. The window and decoding cases below build on
    // such offsets.
    EXPECT_EQ(lat.Bit_Offset(), 56);
    EXPECT_EQ(lat.Bit_Length(), 64);
    // EXPECT_DOUBLE_EQ allows a few units in the last place, relative to the value, so it still
    // tells numbers as small as 1e-16 apart.
    EXPECT_DOUBLE_EQ(lat.def->resolution, 1e-16);
    EXPECT_DOUBLE_EQ(lat.def->rangeMin, -90);
    EXPECT_TRUE(gnss.Field(15).Repeats());
    EXPECT_FALSE(gnss.Field(14).Repeats());
    // Field numbers in the definition count from 1 while Field() counts from 0: number 16 is
    // Field(15), the first one that repeats.
    EXPECT_EQ(gnss.def->repeatStart[0], 16);
    EXPECT_EQ(gnss.def->repeatCount[0], 15);

    PgnField source = PgnLayout{Layout_Of(130312)}.Field(2);
    EXPECT_EQ(source.Lookup_Name(1), "Outside Temperature");
    // A value without a name gives an empty optional, so the caller can tell it from a name and
    // show the number.
    EXPECT_FALSE(source.Lookup_Name(200).has_value());
    PgnField status = PgnLayout{Layout_Of(127489)}.Field(10);
    EXPECT_EQ(status.Type(), FieldType::BITLOOKUP);
    EXPECT_EQ(status.Bit_Name(2), "Low Oil Pressure");
    // A PGN that the catalog does not know gives an empty list and is no failure.
    EXPECT_TRUE(Pgn_Layouts(0x1FFFF).empty());
    EXPECT_STREQ(Field_Type_Name(FieldType::STRING_LAU), "STRING_LAU");
}

TEST(PgnFields, ProprietaryVariantsAreKeptAndPickedByTheirMatchFields) {
    auto variants = Pgn_Layouts(130820);
    // An ASSERT, since front() is called on this list at the end of the test.
    ASSERT_GT(variants.size(), 3u);
    for (const PgnLayoutDef& v : variants) {
        // Each variant carries the size of its whole group, so one definition is enough to tell
        // that a PGN has others.
        EXPECT_EQ(v.variantCount, variants.size());
        EXPECT_EQ(v.pgn, 130820u);
    }
    // Fusion (manufacturer 419, marine industry 4), message 32769: "Fusion: Versions".
    const uint8_t fusion[] = {0xA3, 0x99, 0x01, 0x80, 0, 0, 0, 0, 0, 0, 0};
    // The first two bytes, low byte first, are 0x99A3: the lowest 11 bits are 0x1A3 = 419 and the
    // top 3 bits are 4. The next two are 0x8001 = 32769. All three must match for this variant to
    // be picked.
    const PgnLayoutDef* picked = Pick_Pgn_Layout(130820, fusion);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(PgnLayout{picked}.Name(), "Fusion: Versions");
    // Without data there is nothing to match, so the first variant is the answer. Comparing
    // addresses also shows that both calls refer to the same stored definitions.
    EXPECT_EQ(Pick_Pgn_Layout(130820), &variants.front());
}

struct WindowCase {
    const char* what;
    uint32_t pgn;
    // In this order: Start Byte counted from 1, number of bytes, and the row's offset in the
    // buffer.
    RowWindow window;
    const char* field;
    FieldKept kept;
    int keptBits;
    // Where the first kept bit lands: the byte in the buffer and the bit within it. A field that
    // is outside, or whose place is unknown, has -1 and 0.
    int64_t bufferByte;
    int bufferBit;
};

// Positions worked out from the field lists: a window of Start Byte s keeps the PGN's bits from
// (s - 1) * 8; the buffer byte of a kept bit b is offset + (b - (s - 1) * 8) / 8.
const WindowCase kWindows[] = {
    {"single frame keeps its frame", 129025, {1, 8, 16}, "latitude", FieldKept::Whole, 32, 16, 0},
    {"second field of the frame", 129025, {1, 8, 16}, "longitude", FieldKept::Whole, 32, 20, 0},
    {"whole inside a window", 129029, {8, 8, 100}, "latitude", FieldKept::Whole, 64, 100, 0},
    {"before the window", 129029, {8, 8, 100}, "time", FieldKept::Outside, 0, -1, 0},
    {"after the window", 129029, {8, 8, 100}, "longitude", FieldKept::Outside, 0, -1, 0},
    {"cut at the window's start", 129029, {6, 8, 100}, "time", FieldKept::Cut, 16, 100, 0},
    {"cut at the window's end", 129029, {6, 8, 100}, "latitude", FieldKept::Cut, 48, 102, 0},
    {"first repetition", 129029, {1, 47, 0}, "referenceStationId", FieldKept::Whole, 12, 43, 4},
    {"bits inside a byte", 130306, {6, 1, 40}, "reference", FieldKept::Whole, 3, 40, 0},
    {"reserved bits cut", 130306, {6, 1, 40}, "reserved", FieldKept::Cut, 5, 40, 3},
    {"variable field starting inside",
     126985,
     {1, 20, 0},
     "alertTextDescription",
     FieldKept::Unknown,
     0,
     -1,
     0},
    {"after a variable field",
     126985,
     {1, 20, 0},
     "alertLocationTextDescription",
     FieldKept::Unknown,
     0,
     -1,
     0},
    {"variable field at the window's end",
     126985,
     {1, 17, 0},
     "alertTextDescription",
     FieldKept::Outside,
     0,
     -1,
     0},
    {"after it, outside too",
     126985,
     {1, 17, 0},
     "alertLocationTextDescription",
     FieldKept::Outside,
     0,
     -1,
     0},
    {"fixed field before it", 126985, {1, 17, 0}, "languageId", FieldKept::Whole, 8, 16, 0},
};

// Take the window {6, 8, 100}, which keeps bits 40 to 104. Time, bits 24 to 56, keeps its last 16
// bits at buffer byte 100. Latitude, bits 56 to 120, keeps 48 bits from byte 100 + (56 - 40) / 8 =
// 102. In 126985 the text of varying length starts right behind byte 17: a window of 17 bytes is
// surely short of it, while one of 20 holds its start but cannot tell its end, hence Unknown.
TEST(DataMap, WindowsKeepCutAndPlaceFields) {
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(c.what);
        WindowAnalysis a = Analyse_Window(Layout_Of(c.pgn), c.window);
        const FieldPlace* p = Place_Of(a, c.field);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->kept, c.kept);
        EXPECT_EQ(p->keptBits, c.keptBits);
        EXPECT_EQ(p->bufferByte, c.bufferByte);
        EXPECT_EQ(p->bufferBit, c.bufferBit);
    }
}

TEST(DataMap, WarnsOfCutValuesAndWindowsPastTheLength) {
    const PgnLayoutDef* wind = Layout_Of(130306);
    EXPECT_FALSE(Analyse_Window(wind, {6, 1, 0}).cutsValue); // only reserved bits are cut
    // Bytes 3 and 4 hold the second half of the wind speed and the first half of the wind angle.
    EXPECT_TRUE(Analyse_Window(wind, {3, 2, 0}).cutsValue);  // half the wind speed
    EXPECT_FALSE(Analyse_Window(wind, {1, 8, 0}).pastLength);
    // Bytes 5 to 10 of a PGN that has 8; the window of the line before ends exactly on the last
    // byte and is accepted.
    EXPECT_TRUE(Analyse_Window(wind, {5, 6, 0}).pastLength);
    // A PGN whose length varies has no end to pass.
    EXPECT_FALSE(Analyse_Window(Layout_Of(129029), {1, 200, 0}).pastLength);
    // The analysis lists the fields in layout order, so index 15 is the first field of the
    // repeating group.
    EXPECT_TRUE(Analyse_Window(Layout_Of(129029), {1, 47, 0}).fields[15].firstRepetition);
    // A null layout is allowed and gives an analysis without fields, which serves rows whose PGN
    // has no layout.
    EXPECT_TRUE(Analyse_Window(nullptr, {1, 8, 0}).fields.empty());
}

struct FitCase {
    const char* what;
    uint32_t pgn;
    RowWindow window;
    int maxBytes;
    // Empty when there is nothing to widen; otherwise the window that holds each value whole.
    std::optional<std::pair<int, int>> fit; // Start Byte, Num Bytes
};

// Widening may move both ends. The window {6, 8} covers bytes 6 to 13; time needs 4 to 7 and
// latitude 8 to 15, so the result starts at 4 and has 15 - 4 + 1 = 12 bytes. Only cut values
// count: a reserved field may stay cut.
const FitCase kFits[] = {
    // Time is bits 24..56, latitude 56..120: bytes 4..15 hold both whole.
    {"both ends widened", 129029, {6, 8, 0}, 223, std::pair{4, 12}},
    {"nothing cut", 129029, {8, 8, 0}, 223, std::nullopt},
    {"a cut reserved field stays", 130306, {6, 1, 0}, 223, std::nullopt},
    // Wind speed is bytes 2..3, wind angle 4..5.
    {"one byte of two", 130306, {3, 2, 0}, 223, std::pair{2, 4}},
    // Past the fixed length already: the window is never shortened.
    {"kept past the length", 130306, {8, 4, 0}, 223, std::nullopt},
};

TEST(DataMap, FitWidensToWholeFields) {
    for (const FitCase& c : kFits) {
        SCOPED_TRACE(c.what);
        auto fit = Fit_Window(Layout_Of(c.pgn), c.window, c.maxBytes);
        // Whether there is a result is compared first, because reading an empty optional is
        // undefined; the cases that expect none end at the continue.
        ASSERT_EQ(fit.has_value(), c.fit.has_value());
        if (!fit) continue;
        EXPECT_EQ(fit->startByte, c.fit->first);
        EXPECT_EQ(fit->numBytes, c.fit->second);
        // The widened window goes back through the analysis, which must no longer find a cut
        // value.
        EXPECT_FALSE(Analyse_Window(Layout_Of(c.pgn), *fit).cutsValue);
    }
}

struct Row {
    const char* pgn;
    const char* tp;
    const char* fp;
    const char* start;
    const char* count;
};

// Fills the cells as text, the way a user would, with rows counted from 1. Each row gets source
// address 3, the address that the payload callback further down answers for.
ReceiveTable Table_Of(const std::vector<Row>& rows) {
    ReceiveTable t;
    int i = 1;
    for (const Row& r : rows) {
        t.Set_Cell(i, kColPGN, r.pgn);
        t.Set_Cell(i, kColSourceAddress, "3");
        t.Set_Cell(i, kColTransportProtocol, r.tp);
        t.Set_Cell(i, kColFastPacket, r.fp);
        t.Set_Cell(i, kColStartByte, r.start);
        t.Set_Cell(i, kColNumBytes, r.count);
        ++i;
    }
    return t;
}

TEST(BufferLayout, MixedRowsFollowEachOther) {
    // Single frames take 8 bytes whatever their window says; the others their Num Bytes; a Num
    // Bytes that is no number takes nothing.
    ReceiveTable t = Table_Of({{"129025", "N", "N", "3", "2"},
                               {"129029", "N", "Y", "1", "20"},
                               {"126996", "Y", "N", "5", "100"},
                               {"130306", "", "", "", ""},
                               {"129029", "N", "Y", "1", "x"},
                               {"127250", "N", "N", "1", "8"}});
    std::vector<BufferSlice> s = Buffer_Layout(t);
    ASSERT_EQ(s.size(), 6u);
    // Each offset is the sum of the sizes before it: 0, 8, 8 + 20 = 28, 28 + 100 = 128, 128 + 8 =
    // 136. Row 5 has no usable size, shown as -1, and adds nothing, so row 6 starts at 136 too.
    const int64_t offsets[] = {0, 8, 28, 128, 136, 136};
    const int64_t sizes[] = {8, 20, 100, 8, -1, 8};
    for (std::size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(s[i].offset, offsets[i]) << i;
        EXPECT_EQ(s[i].size, sizes[i]) << i;
    }

    DataMap map = Build_Data_Map(t);
    ASSERT_EQ(map.rows.size(), 6u);
    // Row 6 starts at 136 and takes 8 bytes; the -1 of row 5 must not be added in.
    EXPECT_EQ(map.totalBytes, 144);
    EXPECT_EQ(map.rows[0].window.startByte, 1); // the whole frame, not its cells
    EXPECT_EQ(map.rows[0].window.numBytes, 8);
    EXPECT_STREQ(map.rows[1].framing, "fast packet");
    EXPECT_STREQ(map.rows[2].framing, "transport protocol");
    // The window of row 3 starts at Start Byte 5, which is where the model ID begins, so the field
    // lands on the row's first buffer byte.
    EXPECT_EQ(map.rows[2].analysis.fields[2].bufferByte, 28); // model ID from PGN byte 5
    EXPECT_FALSE(map.rows[4].windowValid);
    EXPECT_EQ(map.rows[5].name, "Vessel Heading");
    // The heading is the second byte of the frame, one behind the row's offset of 136.
    EXPECT_EQ(map.rows[5].analysis.fields[1].bufferByte, 137);
}

// Payloads and the values worked out from their bytes.
struct DecodeCase {
    const char* what;
    uint32_t pgn;
    // Payload bytes in bus order, so numbers of several bytes stand low byte first.
    std::vector<uint8_t> data;
    const char* field;
    ValueState state;
    // For the other states this is a filler 0 that the test does not compare.
    double number; // when state is Number
    const char* text;
};

// The highest codes of a number are reserved. Unsigned, all ones is not available and one less is
// an error: 0xFFFF and 0xFFFE in 16 bits. Signed, the same holds from the largest positive number
// down: 0x7F is not available in tiltTrim and 0x7FFE an error in deviation. A field of 3 bits
// still has the error code, 6, but one of 2 bits has only 3 for not available, so indicator4 with
// 2 remains a number. Several cases share a payload and read different fields of it.
const DecodeCase kDecodes[] = {
    // 0x1A4C5D40 = 441212224 x 1e-7
    {"signed positive",
     129025,
     {0x40, 0x5D, 0x4C, 0x1A, 0xC0, 0x00, 0xEF, 0xFA},
     "latitude",
     ValueState::Number,
     44.1212224,
     "44.1212224 deg"},
    // 0xFAEF00C0 = -85000000 in two's complement
    {"signed negative",
     129025,
     {0x40, 0x5D, 0x4C, 0x1A, 0xC0, 0x00, 0xEF, 0xFA},
     "longitude",
     ValueState::Number,
     -8.5,
     "-8.5 deg"},
    {"data too short",
     129025,
     {0x40, 0x5D, 0x4C, 0x1A, 0xC0, 0x00},
     "longitude",
     ValueState::Missing,
     0,
     "missing"},
    // 0x7283 = 29315 x 0.01 K
    {"resolution",
     130312,
     {0x01, 0x00, 0x01, 0x83, 0x72, 0xFF, 0xFF, 0xFF},
     "actualTemperature",
     ValueState::Number,
     293.15,
     "293.15 K"},
    {"lookup",
     130312,
     {0x01, 0x00, 0x01, 0x83, 0x72, 0xFF, 0xFF, 0xFF},
     "source",
     ValueState::Number,
     1,
     "Outside Temperature"},
    {"unsigned not available",
     130312,
     {0x01, 0x00, 0x01, 0x83, 0x72, 0xFF, 0xFF, 0xFF},
     "setTemperature",
     ValueState::NotAvailable,
     0,
     "not available"},
    {"unsigned error",
     127488,
     {0x00, 0xFE, 0xFF, 0x00, 0x00, 0x7F, 0xFF, 0xFF},
     "speed",
     ValueState::Error,
     0,
     "error"},
    {"signed not available",
     127488,
     {0x00, 0xFE, 0xFF, 0x00, 0x00, 0x7F, 0xFF, 0xFF},
     "tiltTrim",
     ValueState::NotAvailable,
     0,
     "not available"},
    {"signed 8 bits",
     127488,
     {0x00, 0x10, 0x27, 0x00, 0x00, 0xFB, 0xFF, 0xFF},
     "tiltTrim",
     ValueState::Number,
     -5,
     "-5 %"},
    // 0x2710 = 10000 x 0.25 rpm
    {"quarter steps",
     127488,
     {0x00, 0x10, 0x27, 0x00, 0x00, 0xFB, 0xFF, 0xFF},
     "speed",
     ValueState::Number,
     2500,
     "2500 rpm"},
    {"signed error",
     127250,
     {0x00, 0xFF, 0xFF, 0xFE, 0x7F, 0x00, 0x00, 0xFC},
     "deviation",
     ValueState::Error,
     0,
     "error"},
    {"heading not available",
     127250,
     {0x00, 0xFF, 0xFF, 0xFE, 0x7F, 0x00, 0x00, 0xFC},
     "heading",
     ValueState::NotAvailable,
     0,
     "not available"},
    {"two-bit lookup",
     127250,
     {0x00, 0xFF, 0xFF, 0xFE, 0x7F, 0x00, 0x00, 0xFD},
     "reference",
     ValueState::Number,
     1,
     "Magnetic"},
    // 0x01F4 = 500 x 0.01 m/s; 0x7AB8 = 31416 x 0.0001 rad; reference 3 bits of 0xFA = 2
    {"wind speed",
     130306,
     {0x00, 0xF4, 0x01, 0xB8, 0x7A, 0xFA, 0xFF, 0xFF},
     "windSpeed",
     ValueState::Number,
     5,
     "5 m/s"},
    {"wind angle",
     130306,
     {0x00, 0xF4, 0x01, 0xB8, 0x7A, 0xFA, 0xFF, 0xFF},
     "windAngle",
     ValueState::Number,
     3.1416,
     "3.1416 rad"},
    {"three-bit lookup",
     130306,
     {0x00, 0xF4, 0x01, 0xB8, 0x7A, 0xFA, 0xFF, 0xFF},
     "reference",
     ValueState::Number,
     2,
     "Apparent"},
    // Indicators 1 = On (01), 2 = not available (11), 3 = Off (00), 4 = 2, unnamed (10):
    // byte 1 = 0b10'00'11'01
    {"two bits on",
     127501,
     {0x00, 0x8D, 0, 0, 0, 0, 0, 0},
     "indicator1",
     ValueState::Number,
     1,
     "On"},
    {"two bits all ones",
     127501,
     {0x00, 0x8D, 0, 0, 0, 0, 0, 0},
     "indicator2",
     ValueState::NotAvailable,
     0,
     "not available"},
    {"two bits off",
     127501,
     {0x00, 0x8D, 0, 0, 0, 0, 0, 0},
     "indicator3",
     ValueState::Number,
     0,
     "Off"},
    {"two bits unnamed",
     127501,
     {0x00, 0x8D, 0, 0, 0, 0, 0, 0},
     "indicator4",
     ValueState::Number,
     2,
     "2"},
    // 0x4D0B = 19723 days after 1970-01-01; 0x1AFFB288 = 452965000 x 0.0001 s = 12:34:56.5;
    // local offset 0xFFFF = -1 x 60 s
    {"date",
     129033,
     {0x0B, 0x4D, 0x88, 0xB2, 0xFF, 0x1A, 0xFF, 0xFF},
     "date",
     ValueState::Number,
     19723,
     "2024-01-01"},
    {"time",
     129033,
     {0x0B, 0x4D, 0x88, 0xB2, 0xFF, 0x1A, 0xFF, 0xFF},
     "time",
     ValueState::Number,
     45296.5,
     "12:34:56.5"},
    {"signed duration",
     129033,
     {0x0B, 0x4D, 0x88, 0xB2, 0xFF, 0x1A, 0xFF, 0xFF},
     "localOffset",
     ValueState::Number,
     -60,
     "-60 s"},
    // Excess-K: 0x773599DC = 2000001500, plus -2000000000; 0x77359306 = 2000000000 - 250
    {"excess-K positive",
     65016,
     {0xDC, 0x99, 0x35, 0x77, 0x06, 0x93, 0x35, 0x77},
     "realPower",
     ValueState::Number,
     1500,
     "1500 W"},
    {"excess-K negative",
     65016,
     {0xDC, 0x99, 0x35, 0x77, 0x06, 0x93, 0x35, 0x77},
     "apparentPower",
     ValueState::Number,
     -250,
     "-250 VA"},
    // Status 1 = 0x0005: bits 0 and 2; alternator 0x0514 = 1300 x 0.01 V
    {"bit lookup",
     127489,
     {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x14, 0x05, 0xFF, 0xFF, 0xFF, 0xFF,
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x05, 0x00, 0x00, 0x00, 0x7F, 0x7F},
     "discreteStatus1",
     ValueState::Number,
     5,
     "Check Engine, Low Oil Pressure"},
    {"signed voltage",
     127489,
     {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x14, 0x05, 0xFF, 0xFF, 0xFF, 0xFF,
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x05, 0x00, 0x00, 0x00, 0x7F, 0x7F},
     "alternatorPotential",
     ValueState::Number,
     13,
     "13 V"},
    {"duration not available",
     127489,
     {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x14, 0x05, 0xFF, 0xFF, 0xFF, 0xFF,
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x05, 0x00, 0x00, 0x00, 0x7F, 0x7F},
     "totalEngineHours",
     ValueState::NotAvailable,
     0,
     "not available"},
    // Address claim: unique number 0x12345 (21 bits), manufacturer 0x1A3 = 419 (11 bits);
    // device instance lower 3 bits = 6 is the error code of a 3-bit field.
    {"eleven-bit lookup",
     60928,
     {0x45, 0x23, 0x61, 0x34, 0x06, 0x82, 0xA0, 0xC0},
     "manufacturerCode",
     ValueState::Number,
     419,
     "Fusion Electronics"},
    {"twenty-one bits",
     60928,
     {0x45, 0x23, 0x61, 0x34, 0x06, 0x82, 0xA0, 0xC0},
     "uniqueNumber",
     ValueState::Number,
     0x12345,
     "74565"},
    {"three-bit error",
     60928,
     {0x45, 0x23, 0x61, 0x34, 0x06, 0x82, 0xA0, 0xC0},
     "deviceInstanceLower",
     ValueState::Error,
     0,
     "error"},
};

TEST(FieldDecode, ValuesWorkedOutFromTheBytes) {
    for (const DecodeCase& c : kDecodes) {
        SCOPED_TRACE(c.what);
        PgnLayout l{Layout_Of(c.pgn)};
        // Without this flag a misspelled field id would match nothing and the case would pass
        // unchecked.
        bool found = false;
        for (std::size_t i = 0; i < l.Field_Count(); ++i) {
            PgnField f = l.Field(i);
            if (f.Id() != c.field) continue;
            found = true;
            FieldValue v = Decode_Field(f, c.data, f.Bit_Offset());
            EXPECT_EQ(v.state, c.state);
            EXPECT_EQ(v.text, c.text);
            // Scaling by a resolution such as 1e-7 is not exact in binary, so the number is
            // compared with a tolerance; the text above must match to the letter.
            if (c.state == ValueState::Number) EXPECT_NEAR(v.number, c.number, 1e-9);
        }
        EXPECT_TRUE(found) << c.field;
    }
}

TEST(FieldDecode, Strings) {
    // Product information: model ID is 32 bytes from byte 4, padded.
    std::vector<uint8_t> product(134, 0xFF);
    const std::string model = "GW40718@@@";
    // The name fills 10 of the field's 32 bytes and the other 22 stay 0xFF. Both kinds of padding,
    // @ and 0xFF, have to be dropped from the end of the text.
    std::copy(model.begin(), model.end(), product.begin() + 4);
    PgnLayout info{Layout_Of(126996)};
    FieldValue v = Decode_Field(info.Field(2), product, info.Field(2).Bit_Offset());
    EXPECT_EQ(v.state, ValueState::Text);
    EXPECT_EQ(v.text, "GW40718");
    // The field needs bytes 4 to 35. With 20 bytes left part of the name is still there, but a
    // field that is not complete counts as missing.
    product.resize(20);
    EXPECT_EQ(Decode_Field(info.Field(2), product, 32).state, ValueState::Missing);

    // Length-and-encoding strings: the length counts its two header bytes.
    PgnField lau = PgnLayout{Layout_Of(126998)}.Field(0);
    // Length 7 is the two header bytes and five letters; the second byte tells the encoding, 1 for
    // one byte per character and 0 for UTF-16.
    const std::vector<uint8_t> ascii = {0x07, 0x01, 'A', 'B', 'C', 'D', 'E'};
    EXPECT_EQ(Decode_Field(lau, ascii, 0).text, "ABCDE");
    // Length 8 leaves six bytes, three UTF-16 units with the low byte first: 0x0048, 0x00E9 and
    // 0x0441.
    const std::vector<uint8_t> utf16 = {0x08, 0x00, 'H', 0x00, 0xE9, 0x00, 0x41, 0x04};
    EXPECT_EQ(Decode_Field(lau, utf16, 0).text, "H\xC3\xA9\xD1\x81"); // H, U+00E9, U+0441
    // A lone surrogate has no UTF-8 form: '?', so the text stays UTF-8 (CSV, HTML, JSON).
    const std::vector<uint8_t> surrogate = {0x06, 0x00, 0x00, 0xD8, 'A', 0x00};
    // 0xD800 opens a pair but the unit after it is a plain A. Only the surrogate is replaced; the
    // A must not be swallowed as its second half.
    EXPECT_EQ(Decode_Field(lau, surrogate, 0).text, "?A");
    // The length promises 9 bytes where 3 are present, so the string is missing and not cut short.
    const std::vector<uint8_t> shortLau = {0x09, 0x01, 'A'};
    EXPECT_EQ(Decode_Field(lau, shortLau, 0).state, ValueState::Missing);
}

TEST(DataMap, ValuesOfAMapComeFromTheSeenPayload) {
    // The second row ticks fast packet so that its window of bytes 3 to 5 is used; as a single
    // frame row it would keep all 8 bytes.
    ReceiveTable t = Table_Of({{"129025", "N", "N", "", ""}, {"130306", "N", "Y", "3", "3"}});
    // Static, so that the lambda below can use both payloads without capturing them and still
    // serve as a callback with a context pointer. The map receives their addresses, not copies.
    static SeenPayload position{{0x40, 0x5D, 0x4C, 0x1A, 0xC0, 0x00, 0xEF, 0xFA}};
    static SeenPayload wind{{0x00, 0xF4, 0x01, 0xB8, 0x7A, 0xFA, 0xFF, 0xFF}};
    auto seen = [](void*, uint32_t pgn, int source) -> const SeenPayload* {
        // The map must ask with the source address of its rows; any other gets no payload and the
        // values checked below would not appear.
        if (source != 3) return nullptr;
        return pgn == 129025 ? &position : pgn == 130306 ? &wind : nullptr;
    };
    DataMap map = Build_Data_Map(t, seen, nullptr);
    ASSERT_EQ(map.rows.size(), 2u);
    ASSERT_EQ(map.rows[0].values.size(), 2u);
    EXPECT_EQ(map.rows[0].values[0].text, "44.1212224 deg");
    const auto& w = map.rows[1].values;
    ASSERT_EQ(w.size(), 5u);
    // The payload holds the complete wind speed, but the value shown follows the row's window:
    // what the buffer keeps only in part is not decoded.
    EXPECT_EQ(w[1].text, "cut"); // wind speed: bytes 2..3, the window starts at 3
    EXPECT_EQ(w[2].text, "3.1416 rad");
    // The reference is in byte 6, just behind the window's last byte, 5.
    EXPECT_EQ(w[3].text, "outside");
}

TEST(FieldDecode, NumbersKeepTheDecimalsOfTheirResolution) {
    // The resolution sets how many decimals are kept, seven for 1e-7; zeros at the end are
    // dropped, as the 0.01 case in the next line shows with 12.3.
    EXPECT_EQ(Format_Field_Number(44.1212224, 1e-7), "44.1212224");
    EXPECT_EQ(Format_Field_Number(12.3, 0.01), "12.3");
    // A negative zero compares equal to zero but prints with a sign, which must not appear.
    EXPECT_EQ(Format_Field_Number(-0.0, 0.01), "0");
    EXPECT_EQ(Format_Field_Number(-0.004, 0.01), "0"); // rounds to minus nothing
    // 1 followed by 300 zeros makes 301 characters, more than a small fixed buffer would hold.
    EXPECT_EQ(Format_Field_Number(1e300, 1).size(), 301u); // every digit, none cut off
    EXPECT_EQ(Format_Field_Number(2.5, 1), "2");            // rounded to even, as printf does
    // Only zeros behind the decimal point may be dropped. Here and in the next line the zeros
    // belong to the whole number and have to stay.
    EXPECT_EQ(Format_Field_Number(2500, 0.25), "2500");
    EXPECT_EQ(Format_Field_Number(1e9, 1), "1000000000");
}

} // namespace
} // namespace cf
