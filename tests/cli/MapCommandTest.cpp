// cf40718 map: the data map of a configuration in each format, with values from a bus log.

#include "core/workspace/ParGenFile.h"
#include "core/workspace/RCobDefFile.h"
#include "support/ReceiveRows.h"
#include "support/cli/CliFolder.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace cf {
namespace {

using test::CliRun;
using test::Entry;

// Runs the map command on one small configuration and checks the result in JSON, CSV, HTML and
// plain text. SetUp writes the same receive table and bus log before each test, and the tests hand
// both to Cf and look at exit status and output. JSON and plain text are matched by fragments, CSV
// is taken apart again by Read_Csv, and HTML goes through an XML parser. The expected offsets,
// sizes and values all follow from the rows and frames in SetUp, so a change there has to be
// carried into the tests.
class CliMap : public test::CliFolder {
protected:
    // The windows of 8, 5 and 8 bytes lie end to end in the receive buffer, at offsets 0, 8 and
    // 13, which gives the total of 21 that the tests expect. If the table cannot be written, the
    // fatal assertion here keeps the test body from running.
    void SetUp() override {
        CliFolder::SetUp();
        // Position from source 3 (a single frame); engine parameters from source 0 as a fast
        // packet, its window bytes 8..12: the alternator potential (bytes 8..9) whole, the oil
        // pressure (bytes 2..3) outside; an unknown PGN.
        ASSERT_FALSE(Write_RCobDef({Entry("129025", "3"), Entry("127489", "0", "N", "Y", "8", "5"),
                                    Entry("130000", "7")},
                                   conf + "/RCobDef.xml"));
        // 0x1A4C5D40 = 441212224 x 1e-7 deg; 0xFAEF00C0 = -85000000 x 1e-7 deg; the fast
        // packet of 26 bytes in four frames, alternator 0x0514 = 1300 x 0.01 V.
        log = dir + "/boat.candump";
        // In 09F20100 the PGN is 0x1F201 = 127489 and the last byte, 00, the source. Data bytes 40
        // to 43 number the four frames; 1A after the first is the length, 26. The frames then
        // carry 6 + 7 + 7 + 6 bytes and one of padding, so 14 05 in the second frame are PGN bytes
        // 8 and 9. The stream is a temporary: it is closed at the end of this statement, before a
        // command reads the log.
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
    // Starts with one open row, so that cells always have a row to go to. Only CR LF outside
    // quotes ends a row; a lone CR or LF stays in the cell.
    std::vector<std::vector<std::string>> rows(1);
    std::string cell;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote inside a quoted cell stands for one quote, and both characters are
            // consumed: "a""b" reads as a"b. This has to be tested before the closing quote.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') cell += text[++i];
            else if (c == '"') quoted = false;
            else cell += c;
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
    // The CR LF of the last line has opened a row that stays empty; it is dropped. Empty text
    // gives no rows.
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

TEST_F(CliMap, JsonKeepsTheContract) {
    CliRun r = Cf({"map", conf, "--log", log, "--format", "json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("{\"configuration\": \"conf\", \"total_bytes\": 21, \"rows\": ["))
        << r.out.substr(0, 200);
    // The buffer byte is the row's offset plus the distance from the window start. Bit offset 56
    // is PGN byte 8, so 8 + (8 - 8) = 8; bit offset 88 is PGN byte 12, so 8 + (12 - 8) = 12.
    const char* const expected[] = {
        "{\"row\": 1, \"pgn\": 129025, \"source\": 3, \"name\": \"Position, Rapid Update\", "
        "\"framing\": \"single frame\", \"start_byte\": 1, \"num_bytes\": 8, \"buffer_offset\": 0, "
        "\"buffer_bytes\": 8, \"fields\": [",
        "{\"id\": \"latitude\", \"name\": \"Latitude\", \"kept\": \"whole\", \"pgn_bit_offset\": 0, "
        "\"bit_length\": 32, \"kept_bits\": 32, \"buffer_byte\": 0, \"buffer_bit\": 0, \"type\": "
        "\"NUMBER\", \"signed\": true, \"resolution\": 1e-07, \"offset\": 0, \"unit\": \"deg\", "
        "\"value\": 44.1212224, \"text\": \"44.1212224 deg\"}",
        "\"value\": -8.5, \"text\": \"-8.5 deg\"}",
        "{\"row\": 2, \"pgn\": 127489, \"source\": 0, \"name\": \"Engine Parameters, Dynamic\", "
        "\"framing\": \"fast packet\", \"start_byte\": 8, \"num_bytes\": 5, \"buffer_offset\": 8, "
        "\"buffer_bytes\": 5, \"fields\": [",
        "{\"id\": \"oilPressure\", \"name\": \"Oil pressure\", \"kept\": \"outside\", "
        "\"pgn_bit_offset\": 8, \"bit_length\": 16, \"kept_bits\": 0, \"buffer_byte\": null, "
        "\"buffer_bit\": null, \"type\": \"NUMBER\", \"signed\": false, \"resolution\": 100, "
        "\"offset\": 0, \"unit\": \"Pa\", \"value\": null, \"text\": \"outside\"}",
        "\"id\": \"alternatorPotential\", \"name\": \"Alternator Potential\", \"kept\": \"whole\", "
        "\"pgn_bit_offset\": 56, \"bit_length\": 16, \"kept_bits\": 16, \"buffer_byte\": 8, "
        "\"buffer_bit\": 0, \"type\": \"NUMBER\", \"signed\": true, \"resolution\": 0.01, "
        "\"offset\": 0, \"unit\": \"V\", \"value\": 13, \"text\": \"13 V\"}",
        // The window keeps PGN bytes 8..12: the total engine hours (bytes 12..15) one byte of four.
        "\"id\": \"totalEngineHours\", \"name\": \"Total Engine hours\", \"kept\": \"cut\", "
        "\"pgn_bit_offset\": 88, \"bit_length\": 32, \"kept_bits\": 8, \"buffer_byte\": 12, "
        "\"buffer_bit\": 0",
        // An unknown PGN: no name, no fields.
        "{\"row\": 3, \"pgn\": 130000, \"source\": 7, \"name\": \"\", \"framing\": \"single frame\", "
        "\"start_byte\": 1, \"num_bytes\": 8, \"buffer_offset\": 13, \"buffer_bytes\": 8, "
        "\"fields\": []}",
    };
    for (const char* e : expected)
        EXPECT_NE(r.out.find(e), std::string::npos) << e;

    // Without a log, nothing is seen.
    r = Cf({"map", conf, "--format", "json"});
    EXPECT_NE(r.out.find("\"value\": null, \"text\": \"not seen\"}"), std::string::npos);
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
    // The parser accepts several top-level elements, so a second one is ruled out here. A missing
    // sibling is a null node, whose name is empty.
    EXPECT_EQ(std::string(doc.document_element().next_sibling().name()), "");
    for (const char* text : {"conf", "Device from May 2014 (with Dip-Switch)", "10.0.0.7", "502",
                             "TCP", "Alternator Potential", "13 V"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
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
