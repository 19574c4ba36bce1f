// cf40718 map --format c and --format python: the generated decoders, compiled and run on the
// receive buffer that map --buffer writes, give the values of the map's JSON for the same log,
// field by field.

#include "core/workspace/RCobDefFile.h"
#include "support/ReceiveRows.h"
#include "support/cli/CliFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace cf {
namespace {

using test::CliRun;
using test::Entry;

// Runs the map command on one small log, keeps the JSON values it reports, then builds the
// generated C and Python decoders and has them read the receive buffer from the same run. The main
// fixture's setup writes the table and the log and must finish first, since both decoder tests
// need its buffer file and its field values. Each decoder's output comes back as row, field id and
// value, and one shared comparison checks it and counts what it checked. A second fixture covers a
// table that yields no fields.
std::string Canboat_Line(int pgn, int source, const std::vector<uint8_t>& bytes) {
    std::string line = "2011-11-24-22:42:04.388,3," + std::to_string(pgn) + "," +
                       std::to_string(source) + ",255," + std::to_string(bytes.size());
    for (uint8_t b : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, ",%02x", b);
        line += hex;
    }
    return line;
}

// A file that cannot be opened gives an empty text, so a failure message built from a missing
// error file still prints.
std::string Read_Text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test starts from its own map run: setup leaves rx.bin in dir and the map's values in
// fields, and the test adds a decoder and a small program that calls it.
class CliMapDecoders : public test::CliFolder {
protected:
    void SetUp() override {
        // The base setup comes first, since dir and conf are used from here on.
        CliFolder::SetUp();
        // A single frame, a whole fast packet, a long message of a log of whole messages, one
        // with strings and lookups, and a row never seen.
        ASSERT_FALSE(
            Write_RCobDef({Entry("129025", "3"), Entry("127489", "0", "N", "Y", "1", "26"),
                           Entry("129029", "5", "N", "Y", "1", "43"),
                           Entry("126996", "5", "N", "Y", "1", "134"), Entry("127250", "99")},
                          conf + "/RCobDef.xml"));
        std::vector<uint8_t> gnss(43);
        // Gives neighbouring bytes different values, so a decoder reading at a wrong offset is
        // likely to show. The cast wraps at 256: byte 6 is 233, byte 7 is 270 - 256 = 14.
        for (std::size_t i = 0; i < gnss.size(); ++i)
            gnss[i] = static_cast<uint8_t>(i * 37 + 11);
        std::vector<uint8_t> product(134, 0xFF);
        product[0] = 0x08; // NMEA 2000 version 2.056
        product[1] = 0x08;
        // Low byte first: 0x39, 0x30 is 0x3039, or 12345.
        product[2] = 0x39; // product code
        product[3] = 0x30;
        const std::string model = "Depth 1000";
        // The ten characters fill bytes 4 to 13; bytes 14 to 35 keep the 0xFF fill, so the text
        // ends before its field does.
        std::copy(model.begin(), model.end(), product.begin() + 4);
        const std::string version = "1.2.3@@@";
        std::copy(version.begin(), version.end(), product.begin() + 36);
        product[132] = 2;
        product[133] = 3;
        const std::string log = dir + "/boat.log";
        // The stream is a temporary, closed at the end of this statement, so the log is complete
        // on disk before the command reads it. The four 127489 frames carry counters 0x40 to 0x43,
        // and the first announces 0x1A = 26 bytes: 6 there and 7 in each later frame make 27, the
        // last one being fill.
        std::ofstream(log) << "(1.000000) can0 09F80103#405D4C1AC000EFFA\n"
                              "(1.100000) can0 09F20100#401A0010279C0C85\n"
                              "(1.100100) can0 09F20100#410B14059A0200E8\n"
                              "(1.100200) can0 09F20100#4203000000120034\n"
                              "(1.100300) can0 09F20100#43050000007F7FFF\n"
                           << Canboat_Line(129029, 5, gnss) << "\n"
                           << Canboat_Line(126996, 5, product) << "\n";
        // Buffer and JSON must come from one run, or the decoders would be compared with values of
        // other data.
        CliRun r = Cf({"map", conf, "--log", log, "--buffer", dir + "/rx.bin", "--format", "json"});
        ASSERT_EQ(r.status, 0) << r.err;
        const nlohmann::json doc = nlohmann::json::parse(r.out);
        for (const auto& row : doc["rows"])
            for (const auto& f : row["fields"])
                fields[{row["row"].get<int>(), f["id"].get<std::string>()}] = f;
    }

    // Compares a decoder's value with the map's: within one resolution step, null for null.
    void Expect_Same(const nlohmann::json& mine, int row, const std::string& id) {
        auto it = fields.find({row, id});
        ASSERT_NE(it, fields.end()) << row << " " << id;
        const nlohmann::json& f = it->second;
        // Counts each field found in the map, nulls and strings included; numbers grows only past
        // the two early returns below.
        ++compared;
        if (mine.is_string()) { // a lookup's name or a string: the map's text
            EXPECT_EQ(mine.get<std::string>(), f["text"].get<std::string>()) << row << " " << id;
            return;
        }
        // The map decides whether a value exists: a number from the decoder fails here, and a null
        // against a map number fails at the is_number check.
        if (f["value"].is_null()) {
            EXPECT_TRUE(mine.is_null())
                << row << " " << id << ": " << mine << ", map " << f["text"];
            return;
        }
        ++numbers;
        ASSERT_TRUE(mine.is_number()) << row << " " << id << ": " << mine << ", map " << f;
        // A field without a numeric resolution is held to 1e-6.
        const double step = f["resolution"].is_number() ? f["resolution"].get<double>() : 1e-6;
        // The relative part takes over for large values: at 5,000,000 with a step of 0.01 the
        // tolerance is 5, not 0.01.
        EXPECT_NEAR(mine.get<double>(), f["value"].get<double>(),
                    std::max(step, std::fabs(f["value"].get<double>()) * 1e-6))
            << row << " " << id;
    }

    // The decoder cf40718 map writes in `format`, saved as `file`.
    void Write_Decoder(const char* format, const char* file) {
        CliRun r = Cf({"map", conf, "--format", format});
        ASSERT_EQ(r.status, 0) << r.err;
        std::ofstream(dir + "/" + file) << r.out;
    }

    // Keyed by row number and field id, because the same id can occur in several rows.
    std::map<std::pair<int, std::string>, nlohmann::json> fields;
    int compared = 0, numbers = 0;
};

TEST_F(CliMapDecoders, CHeaderCompiledAsCAndCppReadsTheMapsValues) {
    // A fatal assertion inside the helper returns only from the helper; this wrapper makes it end
    // the test too.
    ASSERT_NO_FATAL_FAILURE(Write_Decoder("c", "cf40718_map.h"));
    // Every field: row, id, whether it has a value, the value.
    std::ofstream(dir + "/read.c")
        << "#include \"cf40718_map.h\"\n#include <stdio.h>\n"
           "int main(int argc, char **argv) {\n"
           "    unsigned char buffer[CF_BUFFER_BYTES];\n    double value = 0;\n    unsigned i;\n"
           "    FILE *f = fopen(argv[1], \"rb\");\n    (void)argc;\n"
           "    if (!f || fread(buffer, 1, sizeof buffer, f) != sizeof buffer) return 2;\n"
           "    fclose(f);\n"
           "    for (i = 0; i < CF_FIELD_COUNT; ++i) {\n"
           "        int ok = cf_read(buffer, &cf_fields[i], &value);\n"
           "        printf(\"%d %s %d %.17g\\n\", cf_fields[i].row, cf_fields[i].id, ok, value);\n"
           "    }\n"
           "    return cf_row1_latitude(buffer, &value) ? 0 : 3;\n}\n";
    // One source goes through both languages: -x c++ makes the compiler take read.c as C++, and
    // -Werror turns a warning in the generated header into a failed build.
    const std::string compilers[] = {
        std::string(CF_C_COMPILER) + " -std=c99 -Wall -Wextra -Werror -pedantic",
        std::string(CF_CXX_COMPILER) + " -x c++ -Wall -Wextra -Werror",
    };
    for (const std::string& cc : compilers) {
        const std::string program = dir + "/read";
        const std::string build =
            cc + " -o '" + program + "' '" + dir + "/read.c' 2>'" + dir + "/cc.err'";
        // Both passes write to the same program path, so a failed build has to stop here, or the
        // run would use the program of the pass before.
        ASSERT_EQ(std::system(build.c_str()), 0) << cc << "\n" << Read_Text(dir + "/cc.err");
        const std::string run = "'" + program + "' '" + dir + "/rx.bin' >'" + dir + "/read.out'";
        ASSERT_EQ(std::system(run.c_str()), 0) << cc;
        std::istringstream lines(Read_Text(dir + "/read.out"));
        // Reset for each compiler, so the second pass cannot meet the minimum counts with the
        // first one's fields.
        compared = numbers = 0;
        int row, ok;
        std::string id, value;
        // Stops silently at the first line that does not parse. The value is read as text because
        // strtod accepts nan and inf, which stream extraction into a double does not.
        while (lines >> row >> id >> ok >> value)
            Expect_Same(ok ? nlohmann::json(std::strtod(value.c_str(), nullptr)) : nlohmann::json(),
                        row, id);
        // Without these minimums, an empty or cut-off output would pass with nothing compared.
        EXPECT_GT(compared, 30) << cc;
        EXPECT_GT(numbers, 20) << cc;
    }
}

TEST_F(CliMapDecoders, PythonModuleReadsTheMapsValues) {
    ASSERT_NO_FATAL_FAILURE(Write_Decoder("python", "cf40718_map.py"));
    // JSON has no tuple keys, so each entry of the decoded dictionary is written as a list of row,
    // id and value.
    std::ofstream(dir + "/read.py")
        << "import json, sys\nsys.path.insert(0, sys.argv[1])\nimport cf40718_map\n"
           "values = cf40718_map.decode(open(sys.argv[2], 'rb').read())\n"
           "print(json.dumps([[row, id, v] for (row, id), v in values.items()]))\n";
    // -I keeps the script's folder and PYTHONPATH off the module path, so the script gets dir as
    // its first argument and inserts it itself.
    const std::string run = std::string(CF_PYTHON) + " -I '" + dir + "/read.py' '" + dir + "' '" +
                            dir + "/rx.bin' >'" + dir + "/read.out' 2>'" + dir + "/py.err'";
    ASSERT_EQ(std::system(run.c_str()), 0) << Read_Text(dir + "/py.err");
    const nlohmann::json values = nlohmann::json::parse(Read_Text(dir + "/read.out"));
    bool sawString = false;
    for (const auto& v : values) {
        Expect_Same(v[2], v[0].get<int>(), v[1].get<std::string>());
        sawString = sawString || v[2].is_string();
    }
    EXPECT_GT(compared, 30);
    EXPECT_GT(numbers, 20);
    // Shows that the text branch of the comparison ran at least once.
    EXPECT_TRUE(sawString);
    // The row never seen: every field None.
    for (const auto& v : values)
        if (v[0] == 5) EXPECT_TRUE(v[2].is_null()) << v;
}

// A table whose rows hold no field a decoder reads (a PGN the catalog does not know) still gives
// a header that compiles cleanly, and a module that decodes to nothing.
class CliMapNoFields : public test::CliFolder {};

TEST_F(CliMapNoFields, DecodersStillBuild) {
    ASSERT_FALSE(Write_RCobDef({Entry("130000", "5")}, conf + "/RCobDef.xml"));
    CliRun header = Cf({"map", conf, "--format", "c"});
    ASSERT_EQ(header.status, 0) << header.err;
    std::ofstream(dir + "/cf40718_map.h") << header.out;
    // Exits with 0 when the field count is 0 and cf_read, given the start of the empty table, also
    // returns 0.
    std::ofstream(dir + "/none.c")
        << "#include \"cf40718_map.h\"\n"
           "int main(void) {\n"
           "    unsigned char buffer[CF_BUFFER_BYTES] = {0};\n"
           "    double value;\n"
           "    return CF_FIELD_COUNT + cf_read(buffer, cf_fields, &value);\n"
           "}\n";
    for (const std::string cc : {std::string(CF_C_COMPILER) + " -std=c99 -Wall -Wextra -Werror",
                                 std::string(CF_CXX_COMPILER) + " -x c++ -Wall -Wextra -Werror"}) {
        // The && runs the program only after a clean build, so one status covers both steps.
        const std::string build = cc + " -o '" + dir + "/none' '" + dir + "/none.c' 2>'" + dir +
                                  "/cc.err' && '" + dir + "/none'";
        EXPECT_EQ(std::system(build.c_str()), 0) << cc << "\n" << Read_Text(dir + "/cc.err");
    }
    CliRun module = Cf({"map", conf, "--format", "python"});
    std::ofstream(dir + "/cf40718_map.py") << module.out;
    // The exit status is the number of decoded entries, so only an empty result counts as success.
    // The Python code sits in single quotes for the shell and therefore uses double quotes inside.
    const std::string run = std::string(CF_PYTHON) + " -I -c 'import sys; sys.path.insert(0, \"" +
                            dir + "\"); import cf40718_map; " +
                            "sys.exit(len(cf40718_map.decode(bytes(2000))))'";
    EXPECT_EQ(std::system(run.c_str()), 0);
}

} // namespace
} // namespace cf
