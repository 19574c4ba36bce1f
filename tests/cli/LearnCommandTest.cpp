// cf40718 learn: the table of what a bus log holds, and adding its rows to a configuration.

#include "core/editors/ReceiveTable.h"
#include "core/workspace/RCobDefFile.h"
#include "support/cli/CliFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace cf {
namespace {

using test::CliRun;

// Runs the learn command on bus logs and checks the table it prints, the rows it adds to a
// configuration's RCobDef.xml, and its status and messages when it fails. Each test goes through
// Cf and judges the status and the printed text; the tests of --into then read the configuration
// back, parsed by ReceiveTable or as raw bytes by Table(). The expected counts, rates and row
// numbers are those of the boat log, so a change to that log means new numbers in several tests.
const std::string kBoatLog = std::string(CF_TEST_DATA) + "/buslog/boat.candump";

class CliLearn : public test::CliFolder {
protected:
    // Binary mode keeps line ends and control bytes as given. The stream is a temporary that
    // closes at the end of its statement, so the file is complete before its path reaches a
    // command.
    std::string Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
        return dir + "/" + name;
    }
    // Gives the file unparsed, so a comparison also catches a rewrite that holds the same rows in
    // other bytes.
    std::string Table() {
        std::string bytes;
        Read_File(conf + "/RCobDef.xml", bytes);
        return bytes;
    }
};

TEST_F(CliLearn, PrintsEveryPgnAndSourceByRateWithItsRow) {
    CliRun r = Cf({"learn", kBoatLog});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(": 485 lines, 485 frames of 29-bit identifiers, 21 PGN and source pairs"),
              std::string::npos)
        << r.out;
    // The frame counts and rates fit together: a fast packet carries 6 bytes in its first frame
    // and 7 in each later one. So 47 bytes take 7 frames, and 70 frames are 10 messages; 134 bytes
    // take 20 frames, a single message, which has no rate and shows "-".
    const char* rows[] = {
        "127250  5          100  10.0/s    single frame, 8 bytes         single frame, 8 bytes"
        "             N  N       1     8  Vessel Heading\n",
        "129029  3           70  1.0/s     fast packet, 47 bytes         fast packet, at least 43 "
        "bytes    N  Y       1    47  GNSS Position Data\n",
        "126996  10          20  -         fast packet, 134 bytes        fast packet, 134 bytes"
        "            N  Y       1   134  Product Information\n",
    };
    size_t last = 0;
    for (const char* row : rows) {
        size_t at = r.out.find(row);
        // This must stop the test: npos is the largest size_t, so a missing row would pass the
        // order check below.
        ASSERT_NE(at, std::string::npos) << row << "\n" << r.out;
        EXPECT_GT(at, last); // highest rate first
        last = at;
    }
    EXPECT_EQ(r.out.find(" ! "), std::string::npos); // the boat agrees with the catalog
}

// A PCAN-View trace that holds only the first three frames of a GNSS message (counters 0, 1, 2;
// 51 bytes announced): fast packet of 51 bytes, the message said to be incomplete.
TEST_F(CliLearn, AFastPacketCutByTheLogsEndIsLearnedAsFastPacket) {
    // Identifier 0DF80503 is PGN 0x1F805 = 129029 from source 3. The 33 after the first counter is
    // the length, 51 bytes; the three frames bring 6 + 7 + 7 = 20 of them, where the whole message
    // needs 8 frames.
    const std::string trace = Write("cut.trc", ";$FILEVERSION=1.1\n"
                                               ";$STARTTIME=46005.3425925926\n"
                                               "     1)         1.0  Rx     0DF80503  8  00 33 "
                                               "01 02 03 04 05 06\n"
                                               "     2)         2.0  Rx     0DF80503  8  01 07 "
                                               "08 09 0A 0B 0C 0D\n"
                                               "     3)         3.0  Rx     0DF80503  8  02 0E "
                                               "0F 10 11 12 13 14\n");
    CliRun r = Cf({"learn", trace});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("129029  3            3  -         fast packet, 51 bytes"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("        ! message incomplete in the log\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("single frame"), std::string::npos) << r.out;
}

TEST_F(CliLearn, IntoAddsNewRowsAfterTheTableAndSaysWhatWasLeftOut) {
    // The mnemonic differs from the catalog's "Vessel Heading", so the comparison with row 1 below
    // would show an existing row being overwritten.
    ReceiveEntry heading{"127250", "5", "N", "N", "1", "8", "N", "N", "1000", "My heading"};
    ASSERT_FALSE(Write_RCobDef({heading}, conf + "/RCobDef.xml"));
    CliRun r = Cf({"learn", kBoatLog, "--into", conf});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("added in row 3: PGN 129025 source 3 (single frame, 8 bytes) Position, "
                         "Rapid Update\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("left out: PGN 127250 source 5: already in row 1\n"), std::string::npos);
    // The network-management PGNs of the log are listed, not added.
    EXPECT_NE(r.out.find("not added: PGN 60928 source 5: network management (--all adds it)\n"),
              std::string::npos);
    // The 95 bytes are the heading's 8, the GNSS message's 47 and 40 for the other five rows.
    EXPECT_NE(r.out.find("6 rows added, 7 in all, 95 of 2000 bytes"), std::string::npos) << r.out;
    ReceiveTable t;
    EXPECT_TRUE(t.Load(conf + "/RCobDef.xml").empty());
    EXPECT_EQ(t.Used_Rows(), 7);
    EXPECT_EQ(t.Row(1), heading);
    ReceiveEntry gnss = t.Row(7);
    EXPECT_EQ(gnss.PGN, "129029");
    EXPECT_EQ(gnss.FastPacket, "Y");
    EXPECT_EQ(gnss.NByte, "47");

    // Learning the same log again adds nothing and leaves the file as it is.
    const std::string before = Table();
    r = Cf({"learn", kBoatLog, "--into", conf});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("nothing added, the file is unchanged"), std::string::npos);
    EXPECT_EQ(Table(), before);
}

TEST_F(CliLearn, LogsOfWholeMessagesAddTheSameRowsAndSayWhereTheFramingCameFrom) {
    // The rows of the table, in PGN and source order (rates a hair apart may order them apart).
    auto rows = [this] {
        ReceiveTable t;
        EXPECT_TRUE(t.Load(conf + "/RCobDef.xml").empty());
        std::vector<std::string> out;
        for (int r = 1; r <= t.Used_Rows(); ++r) {
            const ReceiveEntry e = t.Row(r);
            // One line per row, for example "129029 3 NY 1 47 GNSS Position Data".
            out.push_back(e.PGN + " " + e.ID_DEV + " " + e.MultiFrame + e.FastPacket + " " +
                          e.StartByte + " " + e.NByte + " " + e.Mnemonic);
        }
        // The order is that of text, not of numbers (source 10 comes before source 5); it only has
        // to be the same for both logs.
        std::sort(out.begin(), out.end());
        return out;
    };
    // With --all the network-management PGNs are added too, so the table gets all 21 pairs of the
    // log.
    ASSERT_EQ(Cf({"learn", kBoatLog, "--into", conf, "--all"}).status, 0);
    const std::vector<std::string> fromFrames = rows();
    EXPECT_EQ(fromFrames.size(), 21u);
    // With the first table still there, the second run would find its pairs already in rows, and
    // the comparison would prove nothing.
    std::filesystem::remove(conf + "/RCobDef.xml");
    CliRun r = Cf(
        {"learn", std::string(CF_TEST_DATA) + "/buslog/boat.actisense", "--into", conf, "--all"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Position Data\n        ! framing from the catalog\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(rows(), fromFrames);
}

TEST_F(CliLearn, TablesThatMustNotBeWrittenAndBadLogs) {
    // A table failing the check, and one that cannot be read whole: both stay as they are.
    const std::string failing =
        RCobDef_Bytes({{"127250", "256", "N", "N", "1", "8", "N", "N", "1000", ""}});
    const std::pair<std::string, const char*> tables[] = {
        {failing, "Error in row 1!! Source Address must be between 0 and 255"},
        {"<COBID><row PGN=", "RCobDef.xml"},
    };
    CliRun r;
    for (const auto& [bytes, says] : tables) {
        std::ofstream(conf + "/RCobDef.xml", std::ios::binary) << bytes;
        r = Cf({"learn", kBoatLog, "--into", conf});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
        EXPECT_EQ(Table(), bytes);
    }

    // Junk is reported with its line numbers; nothing to learn is a failure, not a crash.
    const std::string junk = Write("junk.log", std::string("\x01\xff\x00 zz\n", 7) +
                                                   "can0 123#11\n\n(1.0) can0 09F80103#R\n");
    r = Cf({"learn", junk});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("4 lines skipped:\n  empty line: 1 (line 3)\n  not a CAN frame line: 1 "
                         "(line 1)\n  11-bit identifier: 1 (line 2)\n  remote request: 1 (line 4)"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("nothing to learn"), std::string::npos);

    // Status 2 is for a command line that is itself wrong, 1 for a well-formed one whose log or
    // folder cannot be used.
    struct Usage {
        std::vector<std::string> args;
        int status;
    } const usages[] = {
        {{"learn"}, 2},
        {{"learn", kBoatLog, "--into"}, 2},
        {{"learn", kBoatLog, "extra"}, 2},
        {{"learn", dir + "/missing.log"}, 1},
        {{"learn", dir}, 1},
        {{"learn", kBoatLog, "--into", dir + "/missing"}, 1},
    };
    for (const Usage& u : usages) {
        r = Cf(u.args);
        EXPECT_EQ(r.status, u.status) << u.args.back();
        EXPECT_FALSE(r.err.empty());
    }
}

} // namespace
} // namespace cf
