// cf40718 check: the program run as a user runs it, on small configuration folders.

#include "CliRun.h"
#include "core/workspace/FileIo.h"
#include "core/workspace/ParGenFile.h"
#include "core/workspace/RCobDefFile.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace cf {
namespace {

class CheckCommand : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "cfchkXXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        std::filesystem::create_directory(dir + "/conf");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs cf40718 with the arguments, its outputs caught in the test's folder.
    test::CliRun Cf(std::vector<std::string> args) { return test::Run_Cli(std::move(args), dir); }
    test::CliRun Check() { return Cf({"check", dir + "/conf"}); }

    void Settings(const ParGenSettings& s) {
        ASSERT_FALSE(Write_ParGen(s, dir + "/conf/ParGen.xml"));
    }
    void Table(const std::vector<ReceiveEntry>& rows) {
        ASSERT_FALSE(Write_RCobDef(rows, dir + "/conf/RCobDef.xml"));
    }
    void Raw(const char* name, const std::string& bytes) {
        ASSERT_FALSE(Write_File_Atomic(dir + "/conf/" + name, bytes));
    }
    static ReceiveEntry Entry(const char* pgn, const char* source = "0") {
        ReceiveEntry e;
        e.PGN = pgn;
        e.ID_DEV = source;
        e.MultiFrame = e.FastPacket = e.Delete = e.OnRequest = "N";
        e.OnReq_Time = "1000";
        return e;
    }

    std::string dir;
};

TEST_F(CheckCommand, EmptyConfigurationPassesSilently) {
    test::CliRun r = Check();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

TEST_F(CheckCommand, PrintsTheFirstFailureAsTheEditorShowsIt) {
    std::vector<ReceiveEntry> rows(7, Entry("61444"));
    rows[6].ID_DEV = "256";
    Table(rows);
    test::CliRun r = Check();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Error in row 7!! Source Address must be between 0 and 255\n");

    // The communication settings are checked first.
    ParGenSettings s;
    s.PORT = "65536";
    Settings(s);
    r = Check();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Error Ethernet!! PORT must be between 0 and 65535\n");
}

TEST_F(CheckCommand, DeviceTypeOfTheFileDecidesTheFecaRange) {
    ParGenSettings s;
    s.Filter_FECA = true;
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
    EXPECT_EQ(Check().out, "Error in row 1!! Time(ms) must be between 0 and 10000000\n");
}

TEST_F(CheckCommand, UnreadableFilesGoToStandardError) {
    Raw("ParGen.xml", "<GeneralParameter><PORT>1");
    test::CliRun r = Check();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("ParGen.xml"), std::string::npos);

    std::filesystem::remove(dir + "/conf/ParGen.xml");
    Raw("RCobDef.xml", "<COBID><row PGN=\"1\"/></COBID>");
    r = Check();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("RCobDef.xml"), std::string::npos);

    r = Cf({"check", dir + "/no-such-folder"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("not a folder"), std::string::npos);
}

TEST_F(CheckCommand, WrongArgumentsAreAUsageError) {
    EXPECT_EQ(Cf({"check"}).status, 2);
    EXPECT_EQ(Cf({"check", "a", "b"}).status, 2);
    test::CliRun help = Cf({"check", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: cf40718 check DIR"), std::string::npos);
}

} // namespace
} // namespace cf
