/*
 * Checks the life of a configuration, a folder below PROJECTS, and how files are read and written
 * underneath it. The fixture sets up a workspace in a temporary folder, and the tests then create,
 * list, open and restore configurations through the one AppState it holds. That state carries the
 * active configuration from call to call, so the order of the calls within a test matters. The
 * FileIo tests need no workspace: they replace files atomically and put odd kinds of entries where
 * the three readers expect a file.
 */
#include "support/AsUser.h"
#include "support/TempDir.h"

#include "core/fs/AtomicFile.h"
#include "core/fs/FileKind.h"
#include "core/workspace/ConfigurationName.h"
#include "core/workspace/ParGenFile.h"
#include "core/workspace/RCobDefFile.h"
#include "core/workspace/SettingsFile.h"
#include "core/workspace/Workspace.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace cf {

using test::TempDir;
namespace fs = std::filesystem;

class WorkspaceTest : public ::testing::Test {
protected:
    // The result is not looked at here. A failed start shows up in the first test, which checks
    // the folders one by one.
    void SetUp() override { Init_Workspace(st, dir / "Quillmarch_NMEA2000_Ethernet"); }
    TempDir dir;
    AppState st;
};

TEST_F(WorkspaceTest, InitCreatesTheThreeFolders) {
    EXPECT_EQ(st.AppDir, dir.path());
    EXPECT_EQ(st.MasterDir, dir / "MASTER");
    EXPECT_EQ(st.ProjectsDir, dir / "PROJECTS");
    EXPECT_EQ(st.LanguageDir, dir / "LANGUAGE");
    for (auto* d : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(Folder_Exists(dir / d)) << d;
    EXPECT_FALSE(Has_Active_Configuration(st));
}

TEST_F(WorkspaceTest, CreateChecksTheNameInOrder) {
    // Makes the name "Boat" taken for the table below and also makes it the active configuration,
    // which no refused name may change.
    ASSERT_FALSE(Create_Configuration(st, "Boat"));
    // Two functions are checked with one row. Create_Configuration gives the error and
    // Refused_Name the reason. A reason of -1 means that the name itself is acceptable to
    // Refused_Name and the refusal comes from elsewhere: "Boat", "." and ".." are existing
    // folders, and the 300 letters are turned down only by Create_Configuration. Where several
    // characters are at fault the first is named, as the backslash in "a\b/c".
    struct Case {
        std::string name;
        std::optional<int> error;
        int reason = -1;    // the text of the reason the message gives, -1 for none
        std::string what{}; // what the reason names
    } cases[] = {
        {"", kTextNameEmpty},
        {"Boat", kTextNameExists},
        {"Sea Breeze/42", kTextNameInvalid, kTxNameRefusedChar, "/"},
        {"../escape", kTextNameInvalid, kTxNameRefusedChar, "/"},
        {"a\\b/c", kTextNameInvalid, kTxNameRefusedChar, "\\"},
        {"..", kTextNameExists},
        {".", kTextNameExists},
        {std::string(300, 'n'), kTextNameInvalid},
        {"two\nlines", kTextNameInvalid, kTxNameRefusedControl, "U+000A"},
        {"tab\t", kTextNameInvalid, kTxNameRefusedControl, "U+0009"},
        {"del\x7f", kTextNameInvalid, kTxNameRefusedControl, "U+007F"},
        {"c1\xc2\x85", kTextNameInvalid, kTxNameRefusedControl, "U+0085"},
        {"bad\xff", kTextNameInvalid, kTxNameRefusedUtf8, "0xFF"},
        {"cut\xc3", kTextNameInvalid, kTxNameRefusedUtf8, "0xC3"},
        {"overlong\xc0\xae", kTextNameInvalid, kTxNameRefusedUtf8, "0xC0"},
        {".hidden", kTextNameInvalid, kTxNameRefusedDot},
        {".cf40718-keep-12", kTextNameInvalid, kTxNameRefusedDot},
        // What Windows cannot name, so that a configuration moves between the two systems.
        {"Boat.", kTextNameInvalid, kTxNameRefusedEnd},
        {"Boat ", kTextNameInvalid, kTxNameRefusedEnd},
        {"Boat. ", kTextNameInvalid, kTxNameRefusedEnd},
        {"NUL", kTextNameInvalid, kTxNameRefusedDevice, "NUL"},
        {"con", kTextNameInvalid, kTxNameRefusedDevice, "con"},
        {"Aux.tar.gz", kTextNameInvalid, kTxNameRefusedDevice, "Aux"},
        {"prn .v2", kTextNameInvalid, kTxNameRefusedDevice, "prn"},
        {"COM1", kTextNameInvalid, kTxNameRefusedDevice, "COM1"},
        {"lpt9.log", kTextNameInvalid, kTxNameRefusedDevice, "lpt9"},
    };
    for (const Case& c : cases) {
        // A copy from before the call, to show that a refusal leaves the active configuration in
        // place.
        AppState before = st;
        EXPECT_EQ(Create_Configuration(st, c.name), c.error) << c.name;
        const std::optional<NameRefusal> r = Refused_Name(c.name);
        EXPECT_EQ(r ? r->text : -1, c.reason) << c.name;
        if (r) EXPECT_EQ(r->what, c.what) << c.name;
        EXPECT_EQ(st.ProjectDir, before.ProjectDir) << c.name;
    }
    // Letters beyond ASCII, a dot inside, blanks before or inside, and names that only start like
    // a device are names like any other.
    for (const char* name : {"Fähre", "Boat.v2", " Boat", "Sea Breeze", "CONSOLE", "Con Brio",
                             "NULL", "COM", "COM10", "COM0", "LPT", "AUXILIARY", "x.NUL"})
        EXPECT_FALSE(Refused_Name(name)) << name;
    // Joined to PROJECTS, "../escape" would end up beside it, in the workspace folder itself.
    EXPECT_FALSE(Folder_Exists(dir / "escape"));
}

TEST_F(WorkspaceTest, CreateMakesTheNewConfigurationActive) {
    // The leading blank belongs to the name and is kept in the folder and in each path derived
    // from it.
    ASSERT_FALSE(Create_Configuration(st, " Boat"));
    EXPECT_EQ(st.ProjectName, " Boat");
    EXPECT_EQ(st.ProjectDir, dir / "PROJECTS/ Boat");
    EXPECT_TRUE(Folder_Exists(dir / "PROJECTS/ Boat/bin"));
    EXPECT_EQ(st.ParGenFile, dir / "PROJECTS/ Boat/ParGen.xml");
    EXPECT_EQ(st.RCobDefFile, dir / "PROJECTS/ Boat/RCobDef.xml");
    EXPECT_TRUE(fs::is_empty(dir / "PROJECTS/ Boat/bin"));
    EXPECT_EQ(Create_Configuration(st, " Boat"), kTextNameExists);
    EXPECT_FALSE(Create_Configuration(st, "Boat")); // the blank makes it another name
}

// kTextNameExists is for a folder of that name only (a link to one counts as one); any other
// entry of that name stands in the way of the new folder, gets kTextNameInvalid and is left as
// it was.
TEST_F(WorkspaceTest, OnlyAnExistingFolderGivesNameExists) {
    fs::create_directory(dir / "elsewhere");
    // Each row plants one entry in PROJECTS under its own name and gives the text that creating a
    // configuration of that name must return.
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        int text;
    } cases[] = {
        {"Folder", [](const std::string& p) { fs::create_directory(p); }, kTextNameExists},
        {"LinkToFolder", [&](const std::string& p) { fs::create_symlink(dir / "elsewhere", p); },
         kTextNameExists},
        {"File", [](const std::string& p) { std::ofstream(p) << "x"; }, kTextNameInvalid},
        {"BrokenLink", [](const std::string& p) { fs::create_symlink("nowhere", p); },
         kTextNameInvalid},
        {"LinkLoop", [](const std::string& p) { fs::create_symlink(p, p); }, kTextNameInvalid},
    };
    for (const Case& c : cases) {
        const std::string path = dir / (std::string("PROJECTS/") + c.name);
        c.make(path);
        // Looks at the entry itself and does not follow it. Following would report the target of a
        // link, and would fail on the loop.
        const auto before = fs::symlink_status(path).type();
        EXPECT_EQ(Create_Configuration(st, c.name), c.text) << c.name;
        EXPECT_EQ(fs::symlink_status(path).type(), before) << c.name;
        EXPECT_FALSE(Has_Active_Configuration(st)) << c.name;
    }
}

TEST_F(WorkspaceTest, CreateWithoutProjectsFolderFails) {
    // This remove works on a folder only while it is empty, as PROJECTS is here. Creating a
    // configuration does not bring the missing parent back.
    fs::remove(dir / "PROJECTS");
    EXPECT_EQ(Create_Configuration(st, "Boat"), kTextNameInvalid);
}

TEST_F(WorkspaceTest, ListHoldsFoldersOnlyAndSearchIgnoresAsciiCase) {
    EXPECT_TRUE(Load_Existing_Configuration(st).empty());
    for (auto* name : {"beta", "Alpha", "BOAT", ".hidden"})
        fs::create_directory(dir / ("PROJECTS/" + std::string(name)));
    dir.write("PROJECTS/file.xml", "x");
    std::vector<std::string> list = Load_Existing_Configuration(st);
    // The order ignores case: "beta" stands before "BOAT" because e comes before o, while plain
    // byte order would put the capitals first. The plain file and the folder with the leading dot
    // are left out.
    EXPECT_EQ(list, (std::vector<std::string>{"Alpha", "beta", "BOAT"}));
    EXPECT_EQ(Search_Open_Conf(list, "boat"), 2);
    EXPECT_EQ(Search_Open_Conf(list, "BETA"), 1);
    EXPECT_EQ(Search_Open_Conf(list, "gamma"), -1);
    EXPECT_EQ(Search_Open_Conf({}, "boat"), -1);
    // When two entries differ only in case, the first one is found.
    EXPECT_EQ(Search_Open_Conf({"x", "Boat", "BOAT"}, "boat"), 1);
    // The two strings are a small and a capital a with umlaut in UTF-8. They stay different names.
    EXPECT_EQ(Search_Open_Conf({"\xC3\xA4"}, "\xC3\x84"), -1); // only ASCII letters fold
}

TEST_F(WorkspaceTest, OpenAndRestore) {
    // Opening only sets the paths. No folder of this name exists yet and none is asked for.
    Open_Configuration(st, "Boat");
    EXPECT_EQ(st.ProjectDir, dir / "PROJECTS/Boat");
    EXPECT_EQ(Active_Configuration_Folder_Name(st), "Boat");
    // An empty name closes the configuration and clears the paths that belong to it.
    Open_Configuration(st, "");
    EXPECT_FALSE(Has_Active_Configuration(st));
    EXPECT_EQ(st.ParGenFile, "");

    st.ProjectName = "Boat"; // remembered, folder missing
    // Restoring starts from the remembered name and does check the folder. When it is missing
    // nothing becomes active, but the name is kept, so the same call succeeds below once the
    // folder is there.
    Restore_Configuration(st);
    EXPECT_FALSE(Has_Active_Configuration(st));
    EXPECT_EQ(st.ProjectName, "Boat");

    fs::create_directory(dir / "PROJECTS/Boat");
    Restore_Configuration(st);
    EXPECT_EQ(st.ProjectDir, dir / "PROJECTS/Boat");

    // The existence of a folder is not enough: "..", "../PROJECTS" and the empty name all lead to
    // folders that do exist, yet none of them names an entry of PROJECTS. The configuration active
    // from the step before must be closed as well.
    for (auto* hostile : {"..", "../PROJECTS", "/tmp", ""}) {
        st.ProjectName = hostile;
        Restore_Configuration(st);
        EXPECT_FALSE(Has_Active_Configuration(st)) << hostile;
        EXPECT_EQ(st.ProjectName, hostile);
    }
}

TEST(FileIo, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile) {
    TempDir dir;
    // The old content is longer than the new one, so a write over it without cutting the file
    // would leave a tail behind.
    std::string path = dir.write("f.xml", "old content that is longer");
    ASSERT_FALSE(Write_File_Atomic(path, "new"));
    EXPECT_EQ(dir.read("f.xml"), "new");
    // Exactly one entry means that the temporary file was renamed or removed.
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 1);
}

// Only a missing file is missing: anything else of that name that is no readable file is an
// error for each of the three readers, naming the file and the reason.
TEST(FileIo, OddFileKindsAreErrorsForEveryReader) {
    // A null reason marks the one row where no error is expected. The FIFO and the link to
    // /dev/zero also catch a reader that opens first and asks later: opening a FIFO without a
    // writer blocks, and /dev/zero has no end, so such a reader would hang.
    struct Kind {
        const char* name;
        std::function<void(const std::string&)> make; // null: nothing there
        const char* reason;
    } kinds[] = {
        {"Missing", nullptr, nullptr},
        {"Folder", [](const std::string& p) { fs::create_directory(p); }, "is a folder"},
        {"Fifo", [](const std::string& p) { ::mkfifo(p.c_str(), 0666); }, "is a FIFO"},
        {"LinkLoop", [](const std::string& p) { fs::create_symlink(p, p); }, std::strerror(ELOOP)},
        {"LinkToDevice", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         "is a character device"},
        {"BrokenLink", [](const std::string& p) { fs::create_symlink("nowhere", p); },
         "is a symbolic link to a file that does not exist"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        TempDir dir;
        // The same kind of entry is planted under all three names, in a folder made anew for each
        // kind.
        for (const char* f : {"ParGen.xml", "RCobDef.xml", "Quillmarch.xml"})
            if (k.make) k.make(dir / f);
        ParGenSettings s;
        AppState st;
        st.AppDir = dir.path();
        const std::pair<std::string, FileStatus> results[] = {
            {dir / "ParGen.xml", Read_ParGen(dir / "ParGen.xml", s)},
            {dir / "RCobDef.xml", Read_RCobDef(dir / "RCobDef.xml").error},
            {dir / "Quillmarch.xml", Load_Setting(st)},
        };
        for (const auto& [path, err] : results) {
            if (!k.reason) {
                EXPECT_FALSE(err) << path;
                continue;
            }
            ASSERT_TRUE(err) << path;
            // The path reported is the one asked for, also when it is a link to something else.
            EXPECT_EQ(err->path, path);
            EXPECT_NE(err->message.find(k.reason), std::string::npos) << err->message;
        }
    }
}

TEST(FileIo, RefusedWriteKeepsTheOldFile) {
    // As the unprivileged user (root passes every permission check): the folder refuses the
    // temporary file, while the file itself is writable, so only an atomic writer keeps it whole.
    TempDir dir;
    std::string path = dir.write("f.xml", "old");
    // The file is made writable for everybody and the folder for nobody. A writer that opened the
    // file directly would succeed and destroy the old content. One that needs a new file beside it
    // is refused before it touches anything.
    fs::permissions(path, static_cast<fs::perms>(0666));
    fs::permissions(dir.path(), static_cast<fs::perms>(0555));
    std::string failure;
    // The outcome comes back as text, either the description of the error or "written", and
    // trouble with running as the other user is reported separately in failure.
    const std::string report = test::Run_Unprivileged(
        [&] {
            FileStatus err = Write_File_Atomic(path, "new");
            return err ? err->Describe() : std::string("written");
        },
        failure);
    // The rights are given back before the first ASSERT, which may leave the test, so that the
    // temporary folder can still be cleared.
    fs::permissions(dir.path(), fs::perms::owner_all);
    ASSERT_EQ(failure, "");
    // The message has to name the file that was asked for, not the temporary one, followed by the
    // system's own reason.
    EXPECT_EQ(report, path + ": cannot create the file: " + std::strerror(EACCES));
    EXPECT_EQ(dir.read("f.xml"), "old");
}

} // namespace cf
