// What a newcomer meets first on the command line: the version, the one line of a passing check,
// the formats learn names, restore pointed at a configuration, a row's PGN in inspect, a query of
// several words, what learn --into leaves to the user, and configurations given by their names
// in the workspace of an installed copy and of a build tree, and a configuration made by new.

#include "core/buslog/LearnSelection.h"
#include "core/editors/ReceiveTable.h"
#include "core/fs/FileReader.h"
#include "core/workspace/AppState.h"
#include "core/workspace/ParGenFile.h"
#include "support/cli/CliFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace cf {
namespace {

namespace fs = std::filesystem;
using test::CliRun;

const std::string kData = CF_TEST_DATA;
const std::string kBoatLog = kData + "/buslog/boat.candump";

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

class Newcomer : public test::CliFolder {
protected:
    // The example configuration: 2 rows, settings that draw no warning.
    std::string Example() {
        const std::string example = dir + "/example";
        fs::copy(kData + "/image/example2", example, fs::copy_options::recursive);
        return example;
    }
};

TEST_F(Newcomer, EachCommandSaysWhatANewcomerNeeds) {
    const std::string example = Example();
    ASSERT_EQ(Cf({"build-images", example}).status, 0);
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::vector<std::string> out; // in standard output, in this order
        std::string err;              // in standard error
    } const cases[] = {
        {"the version",
         {"--version"},
         0,
         {std::string("cf40718 ") + kSoftwareVersion + " (PGN catalog: @canboat/pgns "},
         ""},
        {"a passing check ends in one line with its counts",
         {"check", example},
         0,
         {example + ": passes the checks: communication settings, 2 receive rows ("},
         ""},
        {"learn's help names every log format it reads",
         {"learn", "--help"},
         0,
         {"candump -l / -L", "candump's screen form", "older candump", "gateway RAW text",
          "Vector ASC", "PCAN-View 1.0 / 1.1", "PCAN-View 2.x", "SavvyCAN CSV",
          "canboat plain text", "Actisense N2K ASCII", "iKonvert"},
         ""},
        {"restore given a configuration points to its bin folder",
         {"restore", example, "--into", dir + "/back"},
         1,
         {},
         "cf40718 restore: " + example + " is a configuration folder; its images are in " +
             example + "/bin: cf40718 restore " + example + "/bin --into DIR\n"},
        {"inspect shows a row's PGN with its data page",
         {"inspect", example + "/bin/bank.bin"},
         0,
         {"BankRow 1: PGN 129029 (DataPage 1, PGN field 0xF805), ID_DEV 3, "},
         ""},
        {"pgn finds the words of a name in any order",
         {"pgn", "rapid", "engine"},
         0,
         {"127488 (0x1F200)", "    Engine Parameters, Rapid Update\n"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun r = Cf(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        size_t at = 0;
        for (const std::string& part : c.out) {
            const size_t found = r.out.find(part, at);
            EXPECT_NE(found, std::string::npos) << part << "\n" << r.out;
            if (found != std::string::npos) at = found + part.size();
        }
        EXPECT_EQ(r.err, c.err);
        EXPECT_FALSE(fs::exists(dir + "/back"));
    }
    // The passing check prints exactly one line for a configuration without warnings.
    const CliRun r = Cf({"check", example});
    EXPECT_EQ(Lines(r.out).size(), 1u) << r.out;
}

TEST_F(Newcomer, PgnRanksStandardPgnsBeforeProprietaryOnes) {
    for (const char* query : {"engine rapid", "control", "fusion", "status"}) {
        SCOPED_TRACE(query);
        const CliRun r = Cf({"pgn", query});
        ASSERT_EQ(r.status, 0) << r.err;
        bool sawProprietary = false;
        for (const std::string& line : Lines(r.out)) {
            if (line.empty() || line[0] == ' ') continue;
            const uint32_t pgn = static_cast<uint32_t>(std::stoul(line));
            const bool proprietary = pgn == 0xEF00 || pgn == 0x1EF00 ||
                                     (pgn >= 0xFF00 && pgn <= 0xFFFF) || pgn >= 0x1FF00;
            EXPECT_FALSE(sawProprietary && !proprietary) << pgn << " after a proprietary PGN";
            sawProprietary = sawProprietary || proprietary;
        }
    }
    EXPECT_EQ(Lines(Cf({"pgn", "engine rapid"}).out).at(0).substr(0, 7), "127488 ");
}

// Every log of the boat, learnt into an empty configuration: the network-management PGNs are
// listed and not added, and check finds nothing to warn about in what was added. --all adds
// them too.
TEST_F(Newcomer, LearnIntoAddsWhatAConverterForwardsAndNothingCheckWarnsAbout) {
    for (const char* log :
         {"boat.candump", "boat.asc", "boat.trc", "boat-v2.trc", "boat.csv", "boat.canboat",
          "boat-frames.canboat", "boat.actisense", "boat.ikonvert"}) {
        SCOPED_TRACE(log);
        const std::string into = dir + "/" + log + ".conf";
        fs::create_directory(into);
        CliRun r = Cf({"learn", kData + "/buslog/" + log, "--into", into});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(
            Has(r.out, "not added: PGN 126996 source 10: network management (--all adds it)"))
            << r.out;
        ReceiveTable t;
        ASSERT_TRUE(t.Load(into + "/RCobDef.xml").empty());
        ASSERT_GT(t.Used_Rows(), 0);
        for (int row = 1; row <= t.Used_Rows(); ++row)
            EXPECT_FALSE(Is_Network_Management_Pgn(std::stoul(t.Row(row).PGN))) << t.Row(row).PGN;
        r = Cf({"check", into});
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_FALSE(Has(r.out, "warning: ")) << r.out;
        EXPECT_TRUE(Has(r.out, ", 0 warnings\n")) << r.out;

        // Asked for, they are added.
        r = Cf({"learn", kData + "/buslog/" + log, "--into", into, "--all"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(Has(r.out, "source 10 (fast packet, 134 bytes) Product Information\n"))
            << r.out;
        EXPECT_FALSE(Has(r.out, "not added: ")) << r.out;
    }
    // --all alone asks for nothing.
    EXPECT_EQ(Cf({"learn", kBoatLog, "--all"}).status, 2);
}

// A row whose framing on the bus is not the catalog's is listed with the warning it would draw,
// and not added.
TEST_F(Newcomer, LearnIntoLeavesARowCheckWouldWarnAbout) {
    // 127250 (Vessel Heading) is a single frame; here it comes as a fast packet of 10 bytes.
    const std::string log = dir + "/odd.candump";
    {
        std::ofstream out(log);
        out << "(1.000000) can0 09F11205#000A010203040506\n"
               "(1.001000) can0 09F11205#010708090AFFFFFF\n"
               "(1.100000) can0 09F80103#1032541A90785604\n";
    }
    const CliRun r = Cf({"learn", log, "--into", conf});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "not added: PGN 127250 source 5: cf40718 check would warn: ")) << r.out;
    EXPECT_TRUE(Has(r.out, "added in row 1: PGN 129025 source 3")) << r.out;
    EXPECT_TRUE(Has(r.out, "1 row added, 1 in all")) << r.out;
}

// cf40718 copied to where an installed copy or a build tree has it, with the workspace its
// configurator uses; a name that is no path here is a configuration there.
TEST_F(Newcomer, AConfigurationIsFoundByItsNameInTheConfiguratorsWorkspace) {
    struct Place {
        const char* what;
        std::string bin;       // where the program is
        std::string workspace; // where the configurator beside it keeps PROJECTS
    };
    const std::string data = dir + "/data";
    fs::create_directories(dir + "/root/usr/share/cf40718/LANGUAGE");
    const Place places[] = {
        {"installed", dir + "/root/usr/bin", data + "/cf40718"},
        {"build tree", dir + "/build/bin", dir + "/build/bin"},
    };
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    for (const Place& p : places) {
        SCOPED_TRACE(p.what);
        fs::create_directories(p.bin);
        fs::copy_file(std::string(CF_BIN_DIR) + "/cf40718", p.bin + "/cf40718");
        const std::string boat = p.workspace + "/PROJECTS/Boat1";
        fs::create_directories(boat);
        fs::copy(kData + "/image/example2", boat, fs::copy_options::recursive);
        fs::create_directory(dir + "/elsewhere");
        auto run = [&](std::vector<std::string> args) {
            return test::Run_Cli(std::move(args), dir,
                                 test::CliPlace{dir + "/elsewhere", {}, p.bin + "/cf40718"});
        };
        CliRun r = run({"check", "Boat1"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(Has(r.out, boat + ": passes the checks")) << r.out;
        r = run({"build-images", "Boat1"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(fs::exists(boat + "/bin/bank2.bin"));
        r = run({"learn", kBoatLog, "--into", "Boat1"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(Has(r.out, boat + "/RCobDef.xml: ")) << r.out;
        r = run({"diff", "Boat1", boat + "/bin"});
        EXPECT_EQ(r.status, 1) << r.err; // the rows learnt are not in the images yet
        r = run({"map", "Boat1"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(Has(r.out, "Receive buffer in use: ")) << r.out;
        r = run({"table", "Boat1", "--csv"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.substr(0, 19), "PGN,Source Address,") << r.out;
        std::ofstream(dir + "/elsewhere/table.csv") << r.out;
        r = run({"table", "--import", "table.csv", "--into", "Boat1"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(Has(r.out, " into " + boat + "/RCobDef.xml")) << r.out;
        EXPECT_FALSE(fs::exists(dir + "/elsewhere/Boat1"));
        // An existing path is always the path: a folder Boat1 here is not the configuration.
        fs::create_directory(dir + "/elsewhere/Boat1");
        r = run({"check", "Boat1"});
        EXPECT_TRUE(Has(r.out, "Boat1: passes the checks: communication settings at their "
                               "defaults (no ParGen.xml), 0 receive rows"))
            << r.out;
        fs::remove(dir + "/elsewhere/Boat1");
        // A name found nowhere: the message says where it looked.
        r = run({"check", "Boat9"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "cf40718 check: Boat9: not a folder here, nor a configuration in " +
                             p.workspace + "/PROJECTS\n");
        // A path is never looked up.
        r = run({"build-images", "sub/Boat1"});
        EXPECT_EQ(r.err, "cf40718 build-images: sub/Boat1: not a folder\n");
        fs::remove_all(dir + "/elsewhere");
    }
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

// cf40718 new: the New dialog's checks and its folder, in the workspace the configurator beside
// the program uses; the device type, when given, in ParGen.xml with the editor's defaults.
TEST_F(Newcomer, NewMakesAConfigurationAsTheNewDialogDoes) {
    const std::string bin = dir + "/build/bin";
    fs::create_directories(bin);
    fs::copy_file(std::string(CF_BIN_DIR) + "/cf40718", bin + "/cf40718");
    auto run = [&](std::vector<std::string> args) {
        return test::Run_Cli(std::move(args), dir, test::CliPlace{dir, {}, bin + "/cf40718"});
    };
    // A fresh workspace: made as the configurator makes it at its first start.
    CliRun r = run({"new", "Boat1"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "created " + bin + "/PROJECTS/Boat1\n");
    EXPECT_TRUE(fs::is_directory(bin + "/PROJECTS/Boat1/bin"));
    EXPECT_TRUE(fs::is_empty(bin + "/PROJECTS/Boat1/bin")); // no file, as with the dialog
    EXPECT_FALSE(fs::exists(bin + "/PROJECTS/Boat1/ParGen.xml"));
    EXPECT_FALSE(fs::exists(bin + "/Quillmarch.xml")); // the configurator reopens what it did

    r = run({"new", "--device-type", "1", "Boat2"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "created " + bin +
                         "/PROJECTS/Boat2, device type 1 (Device from May 2014 (with Dip-Switch)) "
                         "in ParGen.xml\n");
    ParGenSettings expected;
    expected.Device_Type = 1;
    std::string written;
    ASSERT_FALSE(Read_File(bin + "/PROJECTS/Boat2/ParGen.xml", written));
    EXPECT_EQ(written, ParGen_Bytes(expected));
    r = run({"check", "Boat2"});
    EXPECT_EQ(r.status, 0) << r.err;

    const std::string invalid = "cf40718 new: ";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    } const cases[] = {
        {{"new", "Boat1"},
         1,
         "Boat1: Error! Name project is not valid because directory already exists"},
        {{"new", "boat1"}, 0, ""}, // letter case is the file system's matter
        {{"new", ""}, 1, ": Error! Name Project is not valid"},
        {{"new", "a/b"}, 1, "a/b: Error! Name project is not valid: The name cannot contain \"/\""},
        {{"new", "two\nlines"},
         1,
         "two\\nlines: Error! Name project is not valid: The name cannot contain the control "
         "character U+000A"},
        {{"new", "bad\xff"},
         1,
         "bad\\xff: Error! Name project is not valid: The name is not valid UTF-8 text: the byte "
         "0xFF is no character."},
        {{"new", ".cf40718-keep"},
         1,
         ".cf40718-keep: Error! Name project is not valid: The name cannot start with \".\""},
        {{"new", "Boat3", "--device-type", "2"}, 2, "--device-type"},
        {{"new"}, 2, "expects the name of the new configuration"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : "no name");
        r = run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_TRUE(Has(r.err, c.err)) << r.err;
        if (c.status == 1) EXPECT_EQ(r.err.substr(0, invalid.size()), invalid);
    }
    // Nothing was made for a refused name.
    std::vector<std::string> made;
    for (const auto& e : fs::directory_iterator(bin + "/PROJECTS"))
        made.push_back(e.path().filename().string());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"Boat1", "Boat2", "boat1"}));
}

} // namespace
} // namespace cf
