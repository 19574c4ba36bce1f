// cf40718 pgn, and the warnings cf40718 check prints after its checks.

#include "core/workspace/ParGenFile.h"
#include "core/workspace/RCobDefFile.h"
#include "support/ReceiveRows.h"
#include "support/cli/CliFolder.h"

#include <gtest/gtest.h>

namespace cf {
namespace {

using test::CliRun;
using test::Entry;

using CliCatalog = test::CliFolder;

// The decimal number, the 0x form and the $ form in lower case must all reach the same entry:
// hexadecimal 1F805 is 65536 + 61440 + 2048 + 5 = 129029.
TEST_F(CliCatalog, PgnByNumberInEitherNotation) {
    const std::string gnss = "129029 (0x1F805)  fast packet, at least 43 bytes, every 1000 ms\n"
                             "    GNSS Position Data\n";
    for (const char* q : {"129029", "0x1F805", "$1f805"}) {
        SCOPED_TRACE(q);
        CliRun r = Cf({"pgn", q});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out.substr(0, gnss.size()), gnss);
        EXPECT_EQ(r.err, "");
    }
    // Every name of a PGN with several.
    CliRun r = Cf({"pgn", "60416"});
    EXPECT_TRUE(r.out.starts_with("60416 (0x0EC00)  single frame, 8 bytes, irregular\n"
                                  "    ISO Transport Protocol, Connection Management - Request To "
                                  "Send\n"))
        << r.out;
    EXPECT_NE(r.out.find("Connection Management - Abort\n"), std::string::npos);
}

TEST_F(CliCatalog, PgnByNameBestFirst) {
    CliRun r = Cf({"pgn", "wind"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.starts_with("130306 (0x1FD02)  single frame, 8 bytes, every 100 ms\n"
                                  "    Wind Data\n"))
        << r.out;
    // Words are joined; a proprietary PGN found by one name shows that name and counts the rest.
    r = Cf({"pgn", "true", "wind", "options"});
    // The whole output is compared, so the count is tied to the catalog: the name shown and 28
    // others make 29 names for 126720, and a name added to that PGN changes the number here.
    EXPECT_EQ(r.out, "126720 (0x1EF00)  fast packet, at least 3 bytes\n"
                     "    Airmar: True Wind Options\n"
                     "    (and 28 other names)\n");
}

// Exit status 1 stands for a search without a result, 2 for a call without a query and 0 for help.
// A failed search leaves standard output empty and explains itself on standard error.
TEST_F(CliCatalog, PgnNothingFoundAndUsage) {
    CliRun r = Cf({"pgn", "no such thing"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("no PGN of the catalog matches 'no such thing'"), std::string::npos);
    EXPECT_EQ(Cf({"pgn"}).status, 2);
    CliRun help = Cf({"pgn", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("usage: cf40718 pgn QUERY"));
    // The blanks on both sides make this match a command entry of the general help, not letters
    // within another word.
    EXPECT_NE(Cf({"--help"}).out.find("  pgn "), std::string::npos);
}

TEST_F(CliCatalog, CheckPrintsWarningsAfterPassingChecks) {
    ParGenSettings s;
    // The mask has ones again after a zero byte, which gives the first warning. The timeout is
    // left at its default of 1000 s; 1000 - 3 * 256 = 232 is what remains in the low 8 bits.
    s.SN = {"255", "0", "255", "0"};
    ASSERT_FALSE(Write_ParGen(s, dir + "/conf/ParGen.xml"));
    ASSERT_FALSE(
        Write_RCobDef({Entry("130306", "1", "N", "N", "1", "8"), // fine
                       Entry("129029", "1", "N", "N", "1", "8"), // fast packet read as one frame
                       Entry("130306", "1", "N", "N", "1", "8")},
                      dir + "/conf/RCobDef.xml"));
    CliRun r = Cf({"check", dir + "/conf"});
    EXPECT_EQ(r.status, 0);
    // Comparing everything fixes the order too: settings first, then the rows in table order, then
    // the summary. Its 24 bytes are three rows of 8, and warnings alone leave the status at 0.
    EXPECT_EQ(r.out, "warning: the subnet mask 255.0.255.0 is not contiguous\n"
                     "warning: TimeOut_Data 1000 s: bank.bin keeps only its low 8 bits, so the "
                     "serial update sets 232 s (bank2.bin keeps 1000 s); use at most 255 s\n"
                     "warning: row 2: PGN 129029 (GNSS Position Data) is sent as fast packet; "
                     "read as a single frame, data beyond 8 bytes is lost\n"
                     "warning: row 3: PGN 130306 from source address 1 is already in row 1\n" +
                         dir +
                         "/conf: passes the checks: communication settings, 3 receive rows (24 of "
                         "2000 bytes of the receive buffer), 4 warnings\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(CliCatalog, CheckFailureComesAloneWithItsStatus) {
    // The first row alone would bring the fast-packet warning of the test above. Only the error of
    // the second row may appear, so a failed check has to hold the warnings back.
    std::vector<ReceiveEntry> rows{Entry("129029", "1", "N", "N", "1", "8"),
                                   Entry("129029", "999", "N", "N", "1", "8")};
    ASSERT_FALSE(Write_RCobDef(rows, dir + "/conf/RCobDef.xml"));
    CliRun r = Cf({"check", dir + "/conf"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Error in row 2!! Source Address must be between 0 and 255\n");

    // A clean configuration prints one line of what passed.
    rows = {Entry("129029", "1", "N", "Y", "1", "43")};
    // Read as fast packet with the 43 bytes the catalog names as the least length, the same PGN
    // brings no warning.
    ASSERT_FALSE(Write_RCobDef(rows, dir + "/conf/RCobDef.xml"));
    r = Cf({"check", dir + "/conf"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, dir + "/conf: passes the checks: communication settings at their defaults (no "
                           "ParGen.xml), 1 receive row (43 of 2000 bytes of the receive buffer), 0 "
                           "warnings\n");
}

} // namespace
} // namespace cf
