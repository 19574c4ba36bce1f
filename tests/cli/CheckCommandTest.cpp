// cf40718 check: the program run as a user runs it, on small configuration folders.

#include "core/fs/AtomicFile.h"
#include "core/workspace/ParGenFile.h"
#include "core/workspace/RCobDefFile.h"
#include "support/ReceiveRows.h"
#include "support/cli/CliFolder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace cf {
namespace {

using test::Entry;

// Runs the check command on a conf folder under the test's dir and compares its exit status and
// outputs with expected text. Settings, Table and Raw write the input files, and a file stays
// until the test replaces or removes it, so a later run also sees what an earlier step left.
// Findings about values go to standard output, a file or folder that cannot be read to standard
// error. The status is 0 for a pass, with or without warnings, 1 for a failure and 2 for a wrong
// command line.
class CheckCommand : public test::CliFolder {
protected:
    test::CliRun Check() { return Cf({"check", dir + "/conf"}); }

    void Settings(const ParGenSettings& s) {
        // The writers return a status that is true on an error. A failed ASSERT in a helper leaves
        // the helper alone, so the test itself goes on to its next line.
        ASSERT_FALSE(Write_ParGen(s, dir + "/conf/ParGen.xml"));
    }
    void Table(const std::vector<ReceiveEntry>& rows) {
        ASSERT_FALSE(Write_RCobDef(rows, dir + "/conf/RCobDef.xml"));
    }
    // Takes the bytes as they are, so a test can store broken XML or values edited by hand.
    void Raw(const char* name, const std::string& bytes) {
        ASSERT_FALSE(Write_File_Atomic(dir + "/conf/" + name, bytes));
    }
};

TEST_F(CheckCommand, EmptyConfigurationPassesWithOneLine) {
    test::CliRun r = Check();
    EXPECT_EQ(r.status, 0);
    // Absent files are no error: the settings fall back to their defaults and the table counts as
    // having no rows.
    EXPECT_EQ(r.out, dir + "/conf: passes the checks: communication settings at their defaults (no "
                           "ParGen.xml), 0 receive rows (0 of 2000 bytes of the receive buffer), "
                           "0 warnings\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(CheckCommand, PrintsTheFirstFailureAsTheEditorShowsIt) {
    std::vector<ReceiveEntry> rows(7, Entry("61444"));
    // Index 6 is reported as row 7, since messages count rows from 1. 256 is the first value past
    // the range.
    rows[6].ID_DEV = "256";
    Table(rows);
    test::CliRun r = Check();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Error in row 7!! Source Address must be between 0 and 255\n");

    // The communication settings are checked first.
    ParGenSettings s;
    // The bad table from above is still in the folder, so both files now hold an error and the one
    // expected line proves the order.
    s.PORT = "65536";
    Settings(s);
    r = Check();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Error Ethernet!! PORT must be between 0 and 65535\n");
}

TEST_F(CheckCommand, DeviceTypeOfTheFileDecidesTheFecaRange) {
    ParGenSettings s;
    s.Filter_FECA = true;
    // 5000 is past the limit of 1000 for the default device type, but passes below once
    // Device_Type is 1 and nothing else has changed.
    s.TimeOut_FECA = "5000";
    Settings(s);
    EXPECT_EQ(Check().out, "Error NMEA 2000!! Filter FECA TimeOut must be between 0 and 1000\n");
    s.Device_Type = 1;
    Settings(s);
    EXPECT_EQ(Check().status, 0);
    // A device type outside the list is shown, and so checked, as type 0.
    s.Device_Type = 5;
    Settings(s);
    EXPECT_EQ(Check().status, 1);
}

TEST_F(CheckCommand, HiddenOnRequestTimeIsChecked) {
    std::vector<ReceiveEntry> rows{Entry("61444")};
    rows[0].OnRequest = "Y";
    rows[0].OnReq_Time = "abc";
    Table(rows);
    // Text that is not a number gets the same range message as a number outside the range.
    EXPECT_EQ(Check().out, "Error in row 1!! Time(ms) must be between 0 and 10000000\n");
}

TEST_F(CheckCommand, UnreadableFilesGoToStandardError) {
    Raw("ParGen.xml", "<GeneralParameter><PORT>1");
    test::CliRun r = Check();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("ParGen.xml"), std::string::npos);

    // The broken settings have to go first, or the run could stop at them before it reaches the
    // table.
    std::filesystem::remove(dir + "/conf/ParGen.xml");
    // This XML is well formed, but its row has PGN as its sole attribute. The table is still
    // refused as a file, not reported as a row error.
    Raw("RCobDef.xml", "<COBID><row PGN=\"1\"/></COBID>");
    r = Check();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("RCobDef.xml"), std::string::npos);

    r = Cf({"check", dir + "/no-such-folder"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("not a folder"), std::string::npos);
}

// What passes the checks but Update Device refuses or shortens comes as warnings, exit status 0.
TEST_F(CheckCommand, WarnsAboutWhatUpdateDeviceRefuses) {
    ParGenSettings ethernet; // the Ethernet update: no bank.bin time-out to warn about
    ethernet.Device_Type = 1;
    std::string hand = ParGen_Bytes(ethernet);
    // The erase throws when find returns npos, so a change in how these elements are written stops
    // the test instead of leaving the file complete. The warnings below name Protocol before
    // EN_GAT, whatever the order of removal here.
    for (const char* gone : {"<EN_GAT>0</EN_GAT>", "<Protocol>0</Protocol>"})
        hand.erase(hand.find(gone), std::string(gone).size());
    // The field out holds the expected warnings alone; the loop checks the closing line
    // separately.
    struct Case {
        const char* what;
        std::string parGen, rCobDef; // empty: no file
        std::string out;
    } cases[] = {
        {"FECA time not a number while the filter is off",
         [] {
             ParGenSettings s;
             s.Device_Type = 1;
             s.TimeOut_FECA = "abc";
             return ParGen_Bytes(s);
         }(),
         "",
         "warning: ParGen.xml: the element TimeOut_FECA is not a number: \"abc\"; Update Device "
         "will refuse it\n"},
        {"gateway octet not a number while the gateway is off, on the serial device",
         [] {
             ParGenSettings s;
             // Index 2 is the element GAT3. Device_Type keeps its default here, which also brings
             // the TimeOut_Data warning: 1000 - 3 * 256 = 232 is what the low 8 bits hold.
             s.GAT[2] = "zero";
             return ParGen_Bytes(s);
         }(),
         "",
         "warning: ParGen.xml: the element GAT3 is not a number: \"zero\"; Update Device will "
         "refuse it\n"
         "warning: TimeOut_Data 1000 s: bank.bin keeps only its low 8 bits, so the serial update "
         "sets 232 s (bank2.bin keeps 1000 s); use at most 255 s\n"},
        {"elements missing from a file written by hand", hand, "",
         "warning: ParGen.xml: the element Protocol is missing; Update Device will refuse it\n"
         "warning: ParGen.xml: the element EN_GAT is missing; Update Device will refuse it\n"},
        {"a row below an empty PGN that the build still reads", "",
         RCobDef_Bytes({Entry("61444"), Entry(""), Entry("61445", "x")}),
         "warning: RCobDef.xml: row 2: the attribute PGN is not a number: \"\"; Update Device "
         "will refuse it\n"
         "warning: RCobDef.xml: row 3: the attribute ID_DEV is not a number: \"x\"; Update "
         "Device will refuse it\n"},
        {"a hand-written \"y\", which the image counts as set", "",
         [] {
             std::string t = RCobDef_Bytes({Entry("130306", "5")});
             // The 10 characters replaced are exactly Delete="N". The warning calls this attribute
             // by its column title, Cancel Data.
             t.replace(t.find("Delete=\"N\""), 10, "Delete=\"y\"");
             return t;
         }(),
         "warning: row 1, column Cancel Data: \"y\" shows as not set here, but the device image "
         "counts it as set (write Y or N)\n"},
        {"the settings of the Ethernet update as written", ParGen_Bytes(ethernet), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left; removing a file that is not there is no error.
        std::filesystem::remove(dir + "/conf/ParGen.xml");
        std::filesystem::remove(dir + "/conf/RCobDef.xml");
        if (!c.parGen.empty()) Raw("ParGen.xml", c.parGen);
        if (!c.rCobDef.empty()) Raw("RCobDef.xml", c.rCobDef);
        test::CliRun r = Check();
        EXPECT_EQ(r.status, 0);
        // The warnings, then the line of what passed, which counts them.
        const size_t last = r.out.rfind('\n', r.out.size() - 2) + 1;
        // The search for last starts at size() - 2 to skip the final newline. With no warnings
        // rfind returns npos, and npos + 1 wraps to 0, so the part before the closing line is
        // empty.
        EXPECT_EQ(r.out.substr(0, last), c.out);
        // Each expected warning ends in one newline, so two newlines call for ", 2 warnings" and
        // one for ", 1 warning".
        const std::string warnings = std::to_string(std::count(c.out.begin(), c.out.end(), '\n'));
        EXPECT_NE(r.out.find(": passes the checks: ", last), std::string::npos) << r.out;
        EXPECT_TRUE(
            r.out.ends_with(", " + warnings + (warnings == "1" ? " warning\n" : " warnings\n")))
            << r.out;
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(CheckCommand, WrongArgumentsAreAUsageError) {
    // Status 2 sets a wrong number of arguments apart from the 1 given for a folder that cannot be
    // checked.
    EXPECT_EQ(Cf({"check"}).status, 2);
    EXPECT_EQ(Cf({"check", "a", "b"}).status, 2);
    test::CliRun help = Cf({"check", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: cf40718 check DIR"), std::string::npos);
}

} // namespace
} // namespace cf
