/*
 * Checks what goes into Quillmarch.xml and what comes back out of it when the settings in an
 * AppState are saved and loaded. A test points AppDir at a fresh temporary folder, so Save_Setting
 * and Load_Setting share nothing but the file in it. Both return a status that is false when all
 * went well, hence the ASSERT_FALSE around calls that have to work. The loading side is mostly
 * checked with a second AppState, so a value can only have come from the file. The table at the
 * end feeds hand-written files to the loader and compares five values for each.
 */
#include "support/TempDir.h"

#include "core/fs/AtomicFile.h"
#include "core/workspace/SettingsFile.h"

#include <gtest/gtest.h>

namespace cf {

using test::TempDir;

TEST(SettingsFile, NoFileGivesDefaultsAndSavingWritesThem) {
    TempDir dir;
    AppState st;
    st.AppDir = dir.path();
    // Stale values are put in first: loading without a file has to clear them, not leave them as
    // they were.
    st.ProjectName = "stale";
    st.ProjectDir = "stale";
    // A missing file is no error. The status stays empty and the state is filled with the defaults
    // checked below.
    EXPECT_FALSE(Load_Setting(st));
    EXPECT_EQ(st.ProjectName, "");
    EXPECT_EQ(st.ProjectDir, "");
    EXPECT_EQ(st.LastIpAddress, "192.168.2.205");
    EXPECT_EQ(st.LanguageName, "English");
    EXPECT_FALSE(st.InternetEnabled);
    EXPECT_FALSE(st.UpdateCheckEnabled);
    EXPECT_EQ(st.MakerHost, kDefaultMakerHost);
    ASSERT_FALSE(Save_Setting(st));
    // The whole file is compared byte for byte, which fixes the order of the groups and the
    // absence of blanks between them. An empty project name still gets its element and a switch
    // that is off is written as 0, while the groups for the bus source and the units are absent as
    // long as nothing was chosen.
    EXPECT_EQ(dir.read("Quillmarch.xml"),
              "<Conf_Settings><lastproj><projectname></projectname></lastproj><lastipadd>"
              "<ipaddress>192.168.2.205</ipaddress></lastipadd><lastlang><language>English"
              "</language></lastlang><lastinternet><enable_internet>0</enable_internet>"
              "<enable_update>0</enable_update></lastinternet><makersite><host>"
              "www.quillmarch.example</host></makersite></Conf_Settings>");
}

TEST(SettingsFile, RoundTripKeepsTextsUnchanged) {
    TempDir dir;
    AppState st;
    st.AppDir = dir.path();
    // The blanks at both ends would show any trimming, and the & and the angle brackets have to be
    // escaped on the way out and restored on the way in.
    st.ProjectName = " Boat & <Co> ";
    // The address is kept as plain text: neither saving nor loading checks its form.
    st.LastIpAddress = "not an address";
    st.LanguageName = "Italiano";
    st.InternetEnabled = true;
    st.UpdateCheckEnabled = false;
    // An empty host that was saved stays empty. The default host is for a file that is missing, as
    // in the test above.
    st.MakerHost = "";
    ASSERT_FALSE(Save_Setting(st));
    AppState back;
    back.AppDir = dir.path();
    ASSERT_FALSE(Load_Setting(back));
    EXPECT_EQ(back.ProjectName, st.ProjectName);
    EXPECT_EQ(back.LastIpAddress, st.LastIpAddress);
    EXPECT_EQ(back.LanguageName, st.LanguageName);
    EXPECT_TRUE(back.InternetEnabled);
    EXPECT_FALSE(back.UpdateCheckEnabled);
    EXPECT_EQ(back.MakerHost, "");
}

// "Last used" is offered only for an address that was used: the file says so beside the address;
// a file of an earlier version, which does not, counts any address but the default as used.
TEST(SettingsFile, AnAddressCountsAsUsedOnlyAfterAUse) {
    TempDir dir;
    AppState st;
    st.AppDir = dir.path();
    // The default address appears with both values of the flag, so a loader that derived the flag
    // from the address alone would fail on the second case.
    struct Case {
        const char* ip;
        bool used;
    } const saved[] = {{"192.168.2.205", false}, {"192.168.2.205", true}, {"10.0.0.7", true}};
    for (const Case& c : saved) {
        st.LastIpAddress = c.ip;
        st.LastIpAddressUsed = c.used;
        ASSERT_FALSE(Save_Setting(st));
        AppState back;
        back.AppDir = dir.path();
        ASSERT_FALSE(Load_Setting(back));
        EXPECT_EQ(back.LastIpAddressUsed, c.used) << c.ip;
    }
    const struct {
        const char* file;
        bool used;
    } earlier[] = {
        {"<Conf_Settings><lastipadd><ipaddress>192.168.2.205</ipaddress></lastipadd></"
         "Conf_Settings>",
         false},
        {"<Conf_Settings><lastipadd><ipaddress>10.0.0.7</ipaddress></lastipadd></Conf_Settings>",
         true},
        {"<Conf_Settings></Conf_Settings>", false},
    };
    for (const auto& c : earlier) {
        // Written directly and not through Save_Setting, which would add the mark that these files
        // must lack.
        ASSERT_FALSE(Write_File_Atomic(Settings_Path(st), c.file));
        AppState back;
        back.AppDir = dir.path();
        ASSERT_FALSE(Load_Setting(back));
        EXPECT_EQ(back.LastIpAddressUsed, c.used) << c.file;
    }
}

TEST(SettingsFile, BusSourceListenedToIsKeptInItsOwnGroup) {
    TempDir dir;
    AppState st;
    st.AppDir = dir.path();
    st.LastIpAddress = "10.0.0.7";
    // The values are given by position: kind, plugin, CAN interface, TCP host and port, UDP port,
    // serial port and baud rate. A field inserted in the middle of the struct would shift those
    // after it. The UDP port is left empty on purpose for the check below.
    st.BusListen = {"tcp",           "virtualcan", "tcp://127.0.0.1:35468/can0",
                    "192.168.2.205", "1457",       "",
                    "/dev/ttyUSB0",  "38400"};
    ASSERT_FALSE(Save_Setting(st));
    const std::string bytes = dir.read("Quillmarch.xml");
    // Fixes the place of the group, directly after makersite, and the order of its first two
    // elements.
    EXPECT_NE(bytes.find("</makersite><buslisten><kind>tcp</kind><canplugin>virtualcan"),
              std::string::npos)
        << bytes;
    // An empty value keeps its element, so the group has the same shape whatever kind of source is
    // in use.
    EXPECT_NE(bytes.find("<udpport></udpport>"), std::string::npos) << bytes;
    AppState back;
    back.AppDir = dir.path();
    ASSERT_FALSE(Load_Setting(back));
    EXPECT_EQ(back.BusListen.kind, "tcp");
    EXPECT_EQ(back.BusListen.canInterface, "tcp://127.0.0.1:35468/can0");
    EXPECT_EQ(back.BusListen.tcpHost, "192.168.2.205");
    EXPECT_EQ(back.BusListen.tcpPort, "1457");
    EXPECT_EQ(back.BusListen.udpPort, "");
    EXPECT_EQ(back.BusListen.serialPort, "/dev/ttyUSB0");
    EXPECT_EQ(back.BusListen.serialBaud, "38400");
    // The other values read as before: the group is one an older version skips.
    EXPECT_EQ(back.LastIpAddress, st.LastIpAddress);
}

// The units the windows show: written in a group of their own only once nautical is chosen, so
// the file stays as it was; anything else read is the catalog's.
TEST(SettingsFile, UnitsAreKeptOnlyWhenChosen) {
    TempDir dir;
    AppState st;
    st.AppDir = dir.path();
    ASSERT_FALSE(Save_Setting(st));
    EXPECT_EQ(dir.read("Quillmarch.xml").find("display"), std::string::npos);
    st.Units = "nautical";
    ASSERT_FALSE(Save_Setting(st));
    const std::string bytes = dir.read("Quillmarch.xml");
    EXPECT_NE(bytes.find("<display><units>nautical</units></display>"), std::string::npos) << bytes;
    AppState back;
    back.AppDir = dir.path();
    ASSERT_FALSE(Load_Setting(back));
    EXPECT_EQ(back.Units, "nautical");
    std::string odd = bytes;
    // The 10 is the length of ">nautical<". Searching with the brackets hits the text of the
    // element and nothing else.
    odd.replace(odd.find(">nautical<"), 10, ">imperial<");
    dir.write("Quillmarch.xml", odd);
    // This state still holds "nautical" from the load before, so the empty result shows that an
    // unknown unit resets the value and does not just leave it alone.
    ASSERT_FALSE(Load_Setting(back));
    EXPECT_EQ(back.Units, "");
}

// One row of the table: a file and the five values expected after loading it. The name becomes
// part of the test's name, so it must be unique and made of letters and digits.
struct SettingsCase {
    const char* name;
    const char* file;
    const char* project;
    const char* ip;
    const char* language;
    bool internet;
    bool update;
};

class SettingsRead : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsRead, EachValueOnItsOwn) {
    TempDir dir;
    dir.write("Quillmarch.xml", GetParam().file);
    AppState st;
    st.AppDir = dir.path();
    // The status is ignored because the rows mix well-formed files with one that is not. Only the
    // values count here.
    Load_Setting(st);
    EXPECT_EQ(st.ProjectName, GetParam().project);
    EXPECT_EQ(st.LastIpAddress, GetParam().ip);
    EXPECT_EQ(st.LanguageName, GetParam().language);
    EXPECT_EQ(st.InternetEnabled, GetParam().internet);
    EXPECT_EQ(st.UpdateCheckEnabled, GetParam().update);
}

// The root may have any name, as the rows with X show, but the names below it must match in case.
// A switch is on only for exactly "1": " 1" and "true" both leave it off. In the last row the
// project name stands complete in the file and is still dropped, because one fault makes the whole
// file count for nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsRead,
    ::testing::Values(
        SettingsCase{"OnlyLanguage",
                     "<Conf_Settings><lastlang><language>Deutsch</language>"
                     "</lastlang></Conf_Settings>",
                     "", "192.168.2.205", "Deutsch", false, false},
        SettingsCase{"InternetWithoutUpdate",
                     "<X><lastinternet><enable_internet>1</enable_internet></lastinternet></X>", "",
                     "192.168.2.205", "English", true, false},
        SettingsCase{"SwitchesAreExactlyOne",
                     "<X><lastinternet><enable_internet> 1</enable_internet><enable_update>true"
                     "</enable_update></lastinternet></X>",
                     "", "192.168.2.205", "English", false, false},
        SettingsCase{"CommentFirstGivesDefaults",
                     "<!--c--><Conf_Settings><lastproj><projectname>Boat</projectname></lastproj>"
                     "</Conf_Settings>",
                     "", "192.168.2.205", "English", false, false},
        SettingsCase{"NamesAreCaseSensitive",
                     "<X><LastProj><projectname>Boat</projectname></LastProj><lastipadd>"
                     "<IPADDRESS>1.2.3.4</IPADDRESS></lastipadd></X>",
                     "", "192.168.2.205", "English", false, false},
        SettingsCase{"TextsAreNotTrimmed",
                     "<X><lastproj><projectname> Boat </projectname></lastproj><lastipadd>"
                     "<ipaddress>10.0.0.7 </ipaddress></lastipadd></X>",
                     " Boat ", "10.0.0.7 ", "English", false, false},
        SettingsCase{"LanguageWithAPathCountsAsMissing",
                     "<X><lastlang><language>../../etc/passwd</language></lastlang></X>", "",
                     "192.168.2.205", "English", false, false},
        SettingsCase{"NotWellFormedGivesDefaults",
                     "<X><lastproj><projectname>Boat</projectname></lastproj>", "", "192.168.2.205",
                     "English", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFile, NotWellFormedIsReportedAndRewrittenAtTheNextSave) {
    TempDir dir;
    dir.write("Quillmarch.xml", "<X><lastproj>");
    AppState st;
    st.AppDir = dir.path();
    EXPECT_TRUE(Load_Setting(st));
    // Saving does not depend on the old content being readable. It replaces the broken file, and
    // the load that follows reports nothing.
    ASSERT_FALSE(Save_Setting(st));
    AppState back;
    back.AppDir = dir.path();
    EXPECT_FALSE(Load_Setting(back));
}

} // namespace cf
