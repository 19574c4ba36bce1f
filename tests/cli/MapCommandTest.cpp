// cf40718 map: the data map of a configuration in each format, with values from a bus log.

#include "core/workspace/ParGenFile.h"
#include "core/workspace/RCobDefFile.h"
#include "support/ReceiveRows.h"
#include "support/cli/CliFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace cf {
namespace {

using test::CliRun;
using test::Entry;

class CliMap : public test::CliFolder {
protected:
    void SetUp() override {
        CliFolder::SetUp();
        // Position from source 3 (a single frame); engine parameters from source 0 as a fast
        // packet, its window bytes 8..12: the alternator potential (bytes 8..9) whole, the oil
        // pressure (bytes 2..3) outside; an unknown PGN.
        ASSERT_FALSE(Write_RCobDef(
            {Entry("129025", "3"), Entry("127489", "0", "N", "Y", "8", "5"), Entry("130000", "7")},
            conf + "/RCobDef.xml"));
        // 0x1A4C5D40 = 441212224 x 1e-7 deg; 0xFAEF00C0 = -85000000 x 1e-7 deg; the fast
        // packet of 26 bytes in four frames, alternator 0x0514 = 1300 x 0.01 V.
        log = dir + "/boat.candump";
        std::ofstream(log) << "(1.000000) can0 09F80103#405D4C1AC000EFFA\n"
                              "(1.100000) can0 09F20100#401A00FFFFFFFFFF\n"
                              "(1.100100) can0 09F20100#41FF1405FFFFFFFF\n"
                              "(1.100200) can0 09F20100#42FFFFFFFFFFFFFF\n"
                              "(1.100300) can0 09F20100#43050000007F7FFF\n"
                              "(1.200000) can0 09FBD007#0000000000000000\n";
    }
    std::string log;
};

// A CSV file as a spreadsheet reads it: quoted cells may hold commas, quotes and line ends.
std::vector<std::vector<std::string>> Read_Csv(const std::string& text) {
    std::vector<std::vector<std::string>> rows(1);
    std::string cell;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                cell += text[++i];
            else if (c == '"')
                quoted = false;
            else
                cell += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(cell);
            cell.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.back().push_back(cell);
            cell.clear();
            rows.emplace_back();
            ++i;
        } else {
            cell += c;
        }
    }
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

TEST_F(CliMap, JsonKeepsTheContract) {
    CliRun r = Cf({"map", conf, "--log", log, "--format", "json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(doc["configuration"], "conf");
    EXPECT_EQ(doc["total_bytes"], 21);
    EXPECT_EQ(doc["units"], "catalog");
    const auto& rows = doc["rows"];
    ASSERT_EQ(rows.size(), 3u);
    // The keys of a row and of a field, in the order the contract gives them.
    std::vector<std::string> keys;
    for (const auto& [k, v] : rows[0].items())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"row", "pgn", "source", "name", "framing",
                                              "start_byte", "num_bytes", "buffer_offset",
                                              "buffer_bytes", "seen", "fields"}));
    keys.clear();
    for (const auto& [k, v] : rows[0]["fields"][0].items())
        keys.push_back(k);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"id", "name", "kept", "pgn_bit_offset", "bit_length",
                                        "kept_bits", "buffer_byte", "buffer_bit", "type", "signed",
                                        "resolution", "offset", "unit", "value", "text"}));
    const auto& pos = rows[0];
    EXPECT_EQ(pos["name"], "Position, Rapid Update");
    EXPECT_EQ(pos["framing"], "single frame");
    EXPECT_EQ(pos["seen"], true);
    const auto& lat = pos["fields"][0];
    EXPECT_EQ(lat["id"], "latitude");
    EXPECT_EQ(lat["buffer_byte"], 0);
    EXPECT_EQ(lat["signed"], true);
    EXPECT_DOUBLE_EQ(lat["resolution"].get<double>(), 1e-7);
    EXPECT_DOUBLE_EQ(lat["value"].get<double>(), 44.1212224);
    EXPECT_EQ(lat["text"], "44.1212224 deg");
    EXPECT_DOUBLE_EQ(pos["fields"][1]["value"].get<double>(), -8.5);
    // The fast packet's window bytes 8..12: the oil pressure outside, the alternator potential
    // whole, the total engine hours (bytes 12..15) one byte of four.
    const auto& engine = rows[1];
    EXPECT_EQ(engine["framing"], "fast packet");
    EXPECT_EQ(engine["start_byte"], 8);
    EXPECT_EQ(engine["buffer_offset"], 8);
    auto field = [&](const char* id) {
        for (const auto& f : engine["fields"])
            if (f["id"] == id) return f;
        return nlohmann::ordered_json();
    };
    EXPECT_EQ(field("oilPressure")["kept"], "outside");
    EXPECT_TRUE(field("oilPressure")["buffer_byte"].is_null());
    EXPECT_TRUE(field("oilPressure")["value"].is_null());
    EXPECT_EQ(field("oilPressure")["text"], "outside");
    EXPECT_EQ(field("alternatorPotential")["buffer_byte"], 8);
    EXPECT_DOUBLE_EQ(field("alternatorPotential")["value"].get<double>(), 13);
    EXPECT_EQ(field("totalEngineHours")["kept"], "cut");
    EXPECT_EQ(field("totalEngineHours")["kept_bits"], 8);
    // An unknown PGN: no name, no fields; seen all the same.
    EXPECT_EQ(rows[2]["name"], "");
    EXPECT_TRUE(rows[2]["fields"].empty());
    EXPECT_EQ(rows[2]["buffer_offset"], 13);
    EXPECT_EQ(rows[2]["seen"], true);

    // Without a log, nothing is seen.
    r = Cf({"map", conf, "--format", "json"});
    const nlohmann::ordered_json unseen = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(unseen["rows"][0]["seen"], false);
    EXPECT_TRUE(unseen["rows"][0]["fields"][0]["value"].is_null());
    EXPECT_EQ(unseen["rows"][0]["fields"][0]["text"], "not seen");
}

TEST_F(CliMap, CsvReadsBackAsASpreadsheetDoes) {
    CliRun r = Cf({"map", conf, "--log", log, "--format", "csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto rows = Read_Csv(r.out);
    // The header, two position fields, 14 engine fields, one line for the unknown PGN.
    ASSERT_EQ(rows.size(), 1u + 2 + 14 + 1);
    // The name "Position, Rapid Update" holds a comma: written without quotes it would split and
    // make 25 cells.
    for (const auto& row : rows)
        EXPECT_EQ(row.size(), 24u);
    EXPECT_EQ(rows[0][0], "row");
    EXPECT_EQ(rows[0][23], "text");
    EXPECT_EQ(rows[1][3], "Position, Rapid Update");
    EXPECT_EQ(rows[1][10], "Latitude");
    EXPECT_EQ(rows[1][22], "44.1212224");
    EXPECT_EQ(rows[1][23], "44.1212224 deg");
}

TEST_F(CliMap, HtmlIsWellFormedAndNamesTheSettings) {
    ParGenSettings s;
    s.Device_Type = 1;
    s.IP = {"10", "0", "0", "7"};
    s.PORT = "502";
    s.Protocol = 1;
    ASSERT_FALSE(Write_ParGen(s, conf + "/ParGen.xml"));
    CliRun r = Cf({"map", conf, "--log", log, "--format", "html"});
    ASSERT_EQ(r.status, 0) << r.err;
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_string(r.out.c_str());
    ASSERT_TRUE(parsed) << parsed.description();
    EXPECT_STREQ(doc.document_element().name(), "html");
    // Nothing it needs lies beside it: no style sheet, picture, script or frame of its own.
    for (const char* outside : {"<link", "src=", "url(", "@import", "<script"})
        EXPECT_EQ(r.out.find(outside), std::string::npos) << outside;
    // The summary of the rows comes before the fields of the first.
    EXPECT_LT(r.out.find("<th>Mnemonic</th>"), r.out.find("<th>Byte.bit</th>"));
    EXPECT_EQ(std::string(doc.document_element().next_sibling().name()), "");
    for (const char* text : {"conf", "Device from May 2014 (with Dip-Switch)", "10.0.0.7", "502",
                             "TCP", "Alternator Potential", "13 V"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
}

std::vector<uint8_t> Read_Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The receive buffer after the log, worked out by hand: a single frame, the window of a fast
// packet and of a transport message, a row never seen; and with --at before and after messages.
TEST_F(CliMap, BufferAsTheConverterFillsIt) {
    const std::string buf = dir + "/buf";
    std::filesystem::create_directory(buf);
    ASSERT_FALSE(Write_RCobDef({Entry("129025", "3"), Entry("127489", "0", "N", "Y", "8", "5"),
                                Entry("65240", "9", "Y", "N", "2", "4"), Entry("130000", "99")},
                               buf + "/RCobDef.xml"));
    std::ofstream(log, std::ios::app) << "(1.500000) can0 1CECFF09#200A0002FFD8FE00\n"
                                         "(1.500100) can0 1CEBFF09#01B1B2B3B4B5B6B7\n"
                                         "(1.500200) can0 1CEBFF09#02B8B9BAFFFFFFFF\n"
                                         "(3.000000) can0 09F80103#1112131415161718\n";
    struct Case {
        const char* at; // "" for the whole log
        std::vector<uint8_t> single, fast, transport;
    };
    const std::vector<uint8_t> none8(8, 0xFF), none5(5, 0xFF), none4(4, 0xFF);
    const Case cases[] = {
        {"",
         {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18},
         {0x14, 0x05, 0xFF, 0xFF, 0xFF},
         {0xB2, 0xB3, 0xB4, 0xB5}},
        {"0", {0x40, 0x5D, 0x4C, 0x1A, 0xC0, 0x00, 0xEF, 0xFA}, none5, none4},
        {"0.3",
         {0x40, 0x5D, 0x4C, 0x1A, 0xC0, 0x00, 0xEF, 0xFA},
         {0x14, 0x05, 0xFF, 0xFF, 0xFF},
         none4},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"map",           buf,        "--log", log, "--buffer",
                                         dir + "/rx.bin", "--format", "json"};
        if (*c.at) args.insert(args.end(), {"--at", c.at});
        CliRun r = Cf(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<uint8_t> b = Read_Bytes(dir + "/rx.bin");
        ASSERT_EQ(b.size(), 2000u);
        auto slice = [&](std::size_t from, std::size_t n) {
            return std::vector<uint8_t>(b.begin() + static_cast<long>(from),
                                        b.begin() + static_cast<long>(from + n));
        };
        EXPECT_EQ(slice(0, 8), c.single) << c.at;
        EXPECT_EQ(slice(8, 5), c.fast) << c.at;
        EXPECT_EQ(slice(13, 4), c.transport) << c.at;
        EXPECT_EQ(slice(17, 8), none8) << c.at; // never seen
        EXPECT_EQ(slice(25, 2000 - 25), std::vector<uint8_t>(2000 - 25, 0xFF)) << c.at;
        const auto doc = nlohmann::json::parse(r.out);
        EXPECT_EQ(doc["rows"][2]["seen"], c.transport != none4) << c.at;
        EXPECT_EQ(doc["rows"][3]["seen"], false);
    }
    EXPECT_EQ(Cf({"map", buf, "--buffer", dir + "/rx.bin"}).status, 2); // no log
    EXPECT_EQ(Cf({"map", buf, "--log", log, "--at", "-1"}).status, 2);
    EXPECT_EQ(Cf({"map", buf, "--log", log, "--at", "soon"}).status, 2);
}

// A message longer than a frame, from a log of whole messages: decoded whole, not "not seen".
TEST_F(CliMap, WholeMessagesOfAnyLengthGiveTheirValues) {
    const std::string gnss = dir + "/gnss";
    std::filesystem::create_directory(gnss);
    ASSERT_FALSE(Write_RCobDef({Entry("129029", "5", "N", "Y", "16", "8")}, gnss + "/RCobDef.xml"));
    // GNSS Position Data, 43 bytes; its longitude (bytes 16..23) 0x1DCD6500 x 1e-16 degrees.
    std::string line = "2011-11-24-22:42:04.388,3,129029,5,255,43";
    for (int i = 0; i < 43; ++i) {
        const uint8_t b = i >= 15 && i < 23
                              ? std::array<uint8_t, 8>{0x00, 0x65, 0xCD, 0x1D, 0, 0, 0, 0}[i - 15]
                              : 0x00;
        char hex[4];
        std::snprintf(hex, sizeof hex, ",%02x", b);
        line += hex;
    }
    std::ofstream(dir + "/gnss.log") << line << "\n";
    CliRun r = Cf({"map", gnss, "--log", dir + "/gnss.log", "--format", "json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc["rows"][0]["seen"], true);
    bool found = false;
    for (const auto& f : doc["rows"][0]["fields"])
        if (f["id"] == "longitude") {
            found = true;
            EXPECT_EQ(f["kept"], "whole");
            ASSERT_TRUE(f["value"].is_number()) << f.dump();
            EXPECT_NEAR(f["value"].get<double>(), 5e-8, 1e-16);
        }
    EXPECT_TRUE(found);
}

// Floats whose bits are no number, or infinite: null in JSON with the word that says why, the
// same word in CSV and HTML.
TEST_F(CliMap, FloatsThatAreNoNumberAreNullWithTheirWord) {
    const std::string datum = dir + "/datum";
    std::filesystem::create_directory(datum);
    ASSERT_FALSE(
        Write_RCobDef({Entry("129045", "4", "N", "Y", "13", "24")}, datum + "/RCobDef.xml"));
    // User Datum: rotations in X, Y, Z, the scale and the flattening, floats at bytes 12..35.
    const struct {
        const char* id;
        std::size_t byte;
        uint32_t bits;
        const char* word;
    } floats[] = {
        {"rotationInX", 12, 0x7FC00000, "not available"},                // a quiet NaN
        {"rotationInY", 16, 0x7F800000, "error"},                        // +infinity
        {"rotationInZ", 20, 0xFF800000, "error"},                        // -infinity
        {"scale", 24, 0xFFFFFFFF, "not available"},                      // all ones
        {"ellipsoidFlatteningInverse", 32, 0x7F800001, "not available"}, // a signalling NaN
    };
    std::vector<uint8_t> bytes(40, 0);
    for (const auto& f : floats)
        for (std::size_t i = 0; i < 4; ++i)
            bytes[f.byte + i] = static_cast<uint8_t>(f.bits >> (8 * i));
    std::string line = "2011-11-24-22:42:04.388,3,129045,4,255,40";
    for (uint8_t b : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, ",%02x", b);
        line += hex;
    }
    const std::string datumLog = dir + "/datum.log";
    std::ofstream(datumLog) << line << "\n";

    CliRun json = Cf({"map", datum, "--log", datumLog, "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out.find("nan"), std::string::npos);
    EXPECT_EQ(json.out.find("inf"), std::string::npos);
    const auto doc = nlohmann::json::parse(json.out); // a real reader takes it
    CliRun csv = Cf({"map", datum, "--log", datumLog, "--format", "csv"});
    CliRun html = Cf({"map", datum, "--log", datumLog, "--format", "html"});
    const auto csvRows = Read_Csv(csv.out);
    for (const auto& f : floats) {
        bool found = false;
        for (const auto& field : doc["rows"][0]["fields"]) {
            if (field["id"] != f.id) continue;
            found = true;
            EXPECT_EQ(field["kept"], "whole") << f.id;
            EXPECT_TRUE(field["value"].is_null()) << f.id;
            EXPECT_EQ(field["text"], f.word) << f.id;
        }
        EXPECT_TRUE(found) << f.id;
        found = false;
        for (const auto& row : csvRows)
            if (row.size() == 24 && row[9] == f.id) {
                found = true;
                EXPECT_EQ(row[22], "") << f.id;
                EXPECT_EQ(row[23], f.word) << f.id;
            }
        EXPECT_TRUE(found) << f.id;
    }
    pugi::xml_document page;
    ASSERT_TRUE(page.load_string(html.out.c_str()));
    EXPECT_EQ(html.out.find("nan"), std::string::npos);
    EXPECT_NE(html.out.find("<td>error</td>"), std::string::npos);
    EXPECT_NE(html.out.find("<td>not available</td>"), std::string::npos);
}

// --units nautical: angles in degrees, speeds in knots, temperatures in degrees Celsius,
// pressures in hPa, distances in nautical miles, depths in metres, the unit beside each value;
// si the catalog's. The JSON stays in the catalog's units.
TEST_F(CliMap, UnitsAsTheBoatsDisplaysShowThem) {
    const std::string units = dir + "/units";
    std::filesystem::create_directory(units);
    ASSERT_FALSE(Write_RCobDef({Entry("127250", "5"), Entry("128259", "5"), Entry("130311", "5"),
                                Entry("130314", "5"), Entry("128267", "5"),
                                Entry("128275", "5", "N", "Y", "1", "14")},
                               units + "/RCobDef.xml"));
    const std::string unitsLog = dir + "/units.log";
    std::ofstream(unitsLog) << "(1.0) can0 09F11205#001027FF7FFF7FFD\n" // heading 1 rad
                               "(1.0) can0 09F50305#00E803FFFFFFFFFF\n" // 10 m/s
                               "(1.0) can0 09FD0705#00008372FF7FFFFF\n" // 293.15 K
                               "(1.0) can0 09FD0A05#00000002760F00FF\n" // 101325 Pa
                               "(1.0) can0 09F50B05#00E8030000FF7FFF\n" // 10 m deep
                               "2011-11-24-22:42:04.388,6,128275,5,255,14,00,00,00,00,00,00,"
                               "3c,07,00,00,78,0e,00,00\n"; // 1852 m and 3704 m
    const struct {
        const char* field;
        const char* si;
        const char* nautical;
    } cases[] = {
        {"Heading", "1 rad", "57.296 \u00B0"},
        {"Speed Water Referenced", "10 m/s", "19.44 kn"},
        {"Temperature", "293.15 K", "20 \u00B0C"},
        {"Pressure", "101325 Pa", "1013.25 hPa"},
        {"Depth", "10 m", "10 m"},
        {"Log", "1852 m", "1 nm"},
        {"Trip Log", "3704 m", "2 nm"},
    };
    for (const char* system : {"si", "nautical"}) {
        CliRun csv = Cf({"map", units, "--log", unitsLog, "--format", "csv", "--units", system});
        ASSERT_EQ(csv.status, 0) << csv.err;
        CliRun text = Cf({"map", units, "--log", unitsLog, "--units", system});
        CliRun html = Cf({"map", units, "--log", unitsLog, "--format", "html", "--units", system});
        const auto rows = Read_Csv(csv.out);
        for (const auto& c : cases) {
            const std::string want = std::string(system) == "si" ? c.si : c.nautical;
            bool found = false;
            for (const auto& row : rows)
                if (row.size() == 24 && row[10] == c.field) {
                    found = true;
                    EXPECT_EQ(row[23], want) << c.field;
                    EXPECT_EQ(want.substr(want.find(' ') + 1), row[21]) << c.field;
                }
            EXPECT_TRUE(found) << c.field;
            EXPECT_NE(text.out.find(" " + want + "\n"), std::string::npos) << want;
            EXPECT_NE(html.out.find("<td>" + want + "</td>"), std::string::npos) << want;
        }
    }
    CliRun json = Cf({"map", units, "--log", unitsLog, "--format", "json", "--units", "nautical"});
    const auto doc = nlohmann::json::parse(json.out);
    EXPECT_EQ(doc["units"], "catalog");
    EXPECT_EQ(doc["rows"][0]["fields"][1]["text"], "1 rad");
    EXPECT_EQ(Cf({"map", units, "--units", "imperial"}).status, 2);
}

TEST_F(CliMap, TextAndMistakes) {
    CliRun r = Cf({"map", conf});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Row 1  PGN 129025 Position, Rapid Update  Source 3  single frame  "
                         "Window 1..8  Buffer bytes 0..7\n"),
              std::string::npos)
        << r.out;
    // The alternator potential: buffer byte 8, bit 0, 16 bits.
    EXPECT_NE(r.out.find("  8.0      16   whole"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Receive buffer in use: 21\n"), std::string::npos);

    // Status 2 marks a mistake in the arguments, status 1 a folder or log that cannot be read.
    r = Cf({"map", conf, "--format", "xml"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("unknown format 'xml'"), std::string::npos);
    r = Cf({"map", dir + "/none"});
    EXPECT_EQ(r.status, 1);
    r = Cf({"map", conf, "--log", dir + "/none.log"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err, "");
}

} // namespace
} // namespace cf
