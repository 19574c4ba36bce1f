/*
 * Pins the exact parameter strings for the serial and TCP updaters and the choices around them:
 * where the updater is found, which folder cannot be quoted and which address is offered second.
 * The string tests share a workspace that exists only as text, with a blank in the project name so
 * that its path needs the quotes. Splitting the strings again shows what the updater receives. The
 * tests for the second address and the updater folders use real temporary directories, because
 * those answers depend on the files present.
 */
#include "core/update/UpdaterCommand.h"
#include "core/update/Arguments.h"
#include "core/workspace/ParGenFile.h"
#include "support/TempDir.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace cf {
namespace {

// ProgramDir is left unset, so the updater paths expected from this workspace lie in AppDir.
AppState workspace() {
    AppState st;
    st.AppDir = "/opt/cf";
    st.MasterDir = "/opt/cf/MASTER";
    st.ProjectsDir = "/opt/cf/PROJECTS";
    st.ProjectName = "Boat One";
    st.ProjectDir = "/opt/cf/PROJECTS/Boat One";
    return st;
}

// The flags are set by position, in the order of the tokens FW, FR, PW, PR. Reordering the fields
// of UpdateOptions would change what the cases below mean without an error.
constexpr UpdateOptions kAll{true, true, true, true};
constexpr UpdateOptions kNone{false, false, false, false};

TEST(UpdaterCommand, SerialStringExactly) {
    AppState st = workspace();
    EXPECT_EQ(
        Serial_Parameters(st, "COM3", kAll),
        R"(\\.\COM3 FW FR PW PR "/opt/cf/MASTER/sim40718.sim" "/opt/cf/PROJECTS/Boat One/bin/")");
    EXPECT_EQ(
        Serial_Parameters(st, "COM12", kNone),
        R"(\\.\COM12 NO NO NO NO "/opt/cf/MASTER/sim40718.sim" "/opt/cf/PROJECTS/Boat One/bin/")");
    EXPECT_EQ(Serial_Updater_Path(st), "/opt/cf/Ser_40718_Update.exe");
}

TEST(UpdaterCommand, TcpStringExactly) {
    AppState st = workspace();
    // Unlike the serial string, this one has 2007 after the address, names the sim40718K.sim image
    // and ends in a file, bank2.bin, instead of the folder.
    EXPECT_EQ(
        Tcp_Parameters(st, {"10", "0", "0", "7"}, kNone),
        R"(10.0.0.7 2007 NO NO NO NO "/opt/cf/MASTER/sim40718K.sim" "/opt/cf/PROJECTS/Boat One/bin/bank2.bin")");
    EXPECT_EQ(
        Tcp_Parameters(st, {"192", "168", "2", "205"}, kAll),
        R"(192.168.2.205 2007 FW FR PW PR "/opt/cf/MASTER/sim40718K.sim" "/opt/cf/PROJECTS/Boat One/bin/bank2.bin")");
    EXPECT_EQ(Tcp_Updater_Path(st), "/opt/cf/TCP_40718_Update.exe");
}

// An option that is off still sends NO, so the arguments after it keep their positions.
TEST(UpdaterCommand, EachOptionHasItsOwnSlot) {
    struct Case {
        UpdateOptions o;
        const char* tokens;
    } cases[] = {
        {{true, false, false, false}, "FW NO NO NO "},
        {{false, true, false, false}, "NO FR NO NO "},
        {{false, false, true, false}, "NO NO PW NO "},
        {{false, false, false, true}, "NO NO NO PR "},
        {{false, true, false, true}, "NO FR NO PR "}, // read-backs alone are allowed
    };
    // The blank at the end is part of the result; it separates the last token from the quoted path
    // that follows.
    for (const Case& c : cases)
        EXPECT_EQ(Option_Tokens(c.o), c.tokens);
}

TEST(UpdaterCommand, AddressFieldsPassAsTyped) {
    AppState st = workspace();
    std::string s = Tcp_Parameters(st, {" 192", "168", "2", "205"}, kAll);
    // The typed blank survives because joining does not trim; Valid_IP is what strips the parts.
    // The 19 characters are the blank, 13 of address, a blank and 2007.
    EXPECT_EQ(s.substr(0, 19), " 192.168.2.205 2007");
}

// What the updater finally receives: the string split as a Windows program splits it.
TEST(UpdaterCommand, UpdaterSeesTheArgumentsItExpects) {
    AppState st = workspace();
    // The quotes are gone and "Boat One" is still in one piece, which gives seven arguments here
    // and eight for TCP.
    EXPECT_EQ(Split_Arguments(Serial_Parameters(st, "COM3", kAll)),
              (std::vector<std::string>{"\\\\.\\COM3", "FW", "FR", "PW", "PR",
                                        "/opt/cf/MASTER/sim40718.sim",
                                        "/opt/cf/PROJECTS/Boat One/bin/"}));
    EXPECT_EQ(Split_Arguments(Tcp_Parameters(st, {"10", "0", "0", "7"}, kNone)),
              (std::vector<std::string>{"10.0.0.7", "2007", "NO", "NO", "NO", "NO",
                                        "/opt/cf/MASTER/sim40718K.sim",
                                        "/opt/cf/PROJECTS/Boat One/bin/bank2.bin"}));
}

// Paths are passed between quotes and the splitter knows no escape, so a quote inside a folder
// name would end its argument early. The result is the folder at fault, or empty when both can be
// passed.
TEST(UpdaterCommand, FolderWithAQuoteCannotBePassed) {
    AppState st = workspace();
    EXPECT_EQ(Unquotable_Folder(st), "");
    st.ProjectDir = "/opt/cf/PROJECTS/say \"hi\"";
    EXPECT_EQ(Unquotable_Folder(st), st.ProjectDir);
    // Both folders now hold a quote, and the master folder is the one reported.
    st.MasterDir = "/opt/\"cf/MASTER";
    EXPECT_EQ(Unquotable_Folder(st), st.MasterDir);
}

// The address offered second is the last used one, only when the configuration's own came first
// and differs from it; a host name is offered as written.
TEST(UpdaterCommand, SecondAddressIsTheLastUsedBesideTheConfigurations) {
    cf::test::TempDir dir;
    AppState st = workspace();
    st.ProjectDir = dir.path();
    st.ParGenFile = dir.path() + "/ParGen.xml";
    EXPECT_EQ(Second_Address(st, "192.168.2.205"), ""); // no settings: the last one comes first
    ParGenSettings s;
    s.IP = {"10", "0", "0", "7"};
    // The status is true on failure. The cases below need this file, so the test stops here if it
    // was not written.
    ASSERT_FALSE(Write_ParGen(s, st.ParGenFile));
    struct Case {
        const char* last;
        const char* second;
    } cases[] = {
        {"192.168.2.205", "192.168.2.205"},
        {" 192.168.2.205 ", "192.168.2.205"},
        {"10.0.0.7", ""},
        {"gateway.local", "gateway.local"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // The configuration's address comes first whatever was used last, which is why the last
        // one can only be the second offer.
        EXPECT_EQ(Converter_Address(st, c.last), "10.0.0.7") << c.last;
        EXPECT_EQ(Second_Address(st, c.last), c.second) << c.last;
    }
}

} // namespace

// The workspace first, then the program's folder; a missing updater is looked for in the
// workspace, where the message tells the user to put it.
TEST(UpdaterCommand, UpdatersAreFoundInTheWorkspaceThenBesideTheProgram) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "ws");
    std::filesystem::create_directories(dir / "bin");
    AppState st;
    st.AppDir = dir / "ws";
    st.ProgramDir = dir / "bin";
    EXPECT_EQ(Updater_Folders(st), (std::vector<std::string>{dir / "ws", dir / "bin"}));
    // Neither folder holds an updater yet, so this is the fallback path and not a file that was
    // found.
    EXPECT_EQ(Serial_Updater_Path(st), dir / "ws/Ser_40718_Update.exe");
    dir.write("bin/Ser_40718_Update.exe", "MZ");
    dir.write("bin/TCP_40718_Update.exe", "MZ");
    EXPECT_EQ(Serial_Updater_Path(st), dir / "bin/Ser_40718_Update.exe");
    // The copy in bin stays, so this shows that the workspace wins when both folders have the
    // updater.
    dir.write("ws/TCP_40718_Update.exe", "MZ");
    EXPECT_EQ(Tcp_Updater_Path(st), dir / "ws/TCP_40718_Update.exe");
    st.ProgramDir = st.AppDir; // a portable folder: one place
    EXPECT_EQ(Updater_Folders(st), (std::vector<std::string>{dir / "ws"}));
}

} // namespace cf
