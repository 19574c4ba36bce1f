// A workspace in a folder whose name has a blank and letters beyond ASCII, as a Windows account
// "Jürgen Müller" gives one: every operation that walks or splits paths finds the same folders
// by the same names. On Windows the narrow strings of std::filesystem are the ANSI code page,
// not UTF-8, so this is where a path taken the plain way goes wrong.

#include "support/HistoryFixture.h"
#include "support/TempDir.h"

#include "core/configs/ConfigurationList.h"
#include "core/configs/ConfigurationOps.h"
#include "core/fs/AtomicFile.h"
#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/history/History.h"
#include "core/history/Restore.h"
#include "core/lang/HomePage.h"
#include "core/lang/LanguageList.h"
#include "core/workspace/Workspace.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace cf {

namespace {

// Written as UTF-8 bytes in escapes, so the names do not depend on the encoding the compiler
// assumes for the source.
constexpr const char* kFerry = "F\xC3\xA4hre \xC3\x9C";   // "Fähre Ü"
constexpr const char* kCopy = "Kopie \xC3\xBC";           // "Kopie ü"
constexpr const char* kRenamed = "Zweite F\xC3\xA4hre";   // "Zweite Fähre"
constexpr const char* kLanguage = "Portugu\xC3\xAAs.lng"; // "Português.lng"
// The literal is split after \xBC because a hex escape takes every hex digit that follows: the f
// of "fer" would be read as part of it. The slash makes "Prüfer 2" a folder and "upd ü.exe" the
// file in it.
constexpr const char* kUpdater = "Pr\xC3\xBC"
                                 "fer 2/upd \xC3\xBC.exe"; // "Prüfer 2/upd ü.exe"

class NonAsciiFolderTest : public ::testing::Test {
protected:
    // The root must exist before Init_Workspace is given a folder below it. That call and
    // Create_Configuration return something that tests false on success, hence ASSERT_FALSE.
    void SetUp() override {
        root = Join_Path(dir.path(), "J\xC3\xBCrgen M\xC3\xBCller"); // "Jürgen Müller"
        std::error_code ec;
        ASSERT_TRUE(std::filesystem::create_directories(Fs_Path(root), ec)) << ec.message();
        ASSERT_FALSE(Init_Workspace(st, Join_Path(root, "Quillmarch_NMEA2000_Ethernet")));
        ASSERT_EQ(st.AppDir, root);
        // Create_Configuration works on a copy, and the copy's ProjectDir says where the files go.
        // The tests reach the same folder through st.ProjectsDir and the name, so both ways must
        // agree on the bytes.
        AppState s = st;
        ASSERT_FALSE(Create_Configuration(s, kFerry));
        conf = test::Three_Rows();
        // Leaves one history entry, which the tests count on. conf is kept so that a later image
        // can be compared with a fresh build of it.
        test::Write_With_History(s.ProjectDir, conf);
    }
    std::string Dir(const std::string& name) const { return Join_Path(st.ProjectsDir, name); }

    test::TempDir dir;
    std::string root;
    AppState st;
    test::Config conf;
};

} // namespace

// Each step works on the folder the step before it left: Kopie ü is made, becomes Zweite Fähre, is
// listed and then removed.
TEST_F(NonAsciiFolderTest, DuplicateRenameAndListFindTheFolders) {
    const ConfigurationContents before = Configuration_Contents(st, kFerry);
    EXPECT_EQ(before.files.size(), 2u);
    EXPECT_GT(before.images, 0);
    EXPECT_EQ(before.historyEntries, 1);

    ASSERT_TRUE(Duplicate_Configuration(st, kFerry, kCopy).Ok());
    EXPECT_TRUE(File_Exists(Join_Path(Dir(kCopy), "ParGen.xml")));
    EXPECT_TRUE(File_Exists(Join_Path(Dir(kCopy), "RCobDef.xml")));
    EXPECT_EQ(Duplicate_Name_Proposal(st, kFerry), std::string(kFerry) + " copy");

    ASSERT_TRUE(Rename_Configuration(st, kCopy, kRenamed).Ok());
    // A rename has to move the folder; a copy left under the old name would also turn up in the
    // listing below.
    EXPECT_FALSE(Folder_Exists(Dir(kCopy)));
    EXPECT_TRUE(File_Exists(Join_Path(Dir(kRenamed), "RCobDef.xml")));

    std::vector<std::string> names;
    for (const ConfigurationInfo& c : List_Configurations(st.ProjectsDir)) {
        names.push_back(c.name);
        EXPECT_TRUE(c.lastChanged) << c.name; // the files' times were read
        EXPECT_EQ(c.rows, 3) << c.name;
    }
    // Sorted because no order of listing is promised here. By bytes F comes before Z, so Fähre Ü
    // is expected first.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{kFerry, kRenamed}));
    std::vector<std::string> listed = Load_Existing_Configuration(st);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, names);

    // Removing one configuration must leave its neighbour in the same folder alone.
    ASSERT_FALSE(Remove_Folder_For_Good(Dir(kRenamed)));
    EXPECT_FALSE(Folder_Exists(Dir(kRenamed)));
    EXPECT_TRUE(Folder_Exists(Dir(kFerry)));
}

TEST_F(NonAsciiFolderTest, HistoryEntryAndRestoreWorkThere) {
    const std::string project = Dir(kFerry);
    std::vector<history::HistoryEntry> entries;
    ASSERT_FALSE(history::Read_History(project, entries));
    ASSERT_EQ(entries.size(), 1u);

    const history::UpdateRun run =
        history::Updater_Run(Join_Path(root, kUpdater), "FW FR PW PR", "exit status 0", 0);
    // The run keeps just the last part of the path: "Prüfer 2/" is cut off and the two bytes of ü
    // stay whole.
    EXPECT_EQ(run.updater, "upd \xC3\xBC.exe");
    ASSERT_FALSE(history::Record_Update(project, entries[0].folder, run));
    image::Images last;
    ASSERT_TRUE(history::Last_Device_Pair(project, last));
    EXPECT_EQ(last.bank, test::Build(conf).bank);

    // The restore gets nothing but the two banks, so no file of the project folder can help it.
    const history::RestoredConfiguration restored =
        history::Restore_Configuration(last.bank, last.bank2);
    ASSERT_TRUE(restored.Ok()) << restored.refusal;
    // The test creates neither "Wiederhergestellt ü" nor the folder inside it, so Write_Restored
    // has to make both levels.
    const std::string target = Join_Path(root, "Wiederhergestellt \xC3\xBC/" + std::string(kFerry));
    ASSERT_FALSE(history::Write_Restored(restored, target));
    EXPECT_TRUE(File_Exists(Join_Path(target, "RCobDef.xml")));
    EXPECT_TRUE(Folder_Exists(Join_Path(target, "bin")));
}

TEST_F(NonAsciiFolderTest, LanguageFilesAndTheGuideAreFoundThere) {
    ASSERT_FALSE(Write_File_Atomic(Join_Path(st.LanguageDir, kLanguage), "STR1 = Ol\xC3\xA1\n"));
    const std::vector<std::string> files = List_Language_Files(st.LanguageDir);
    EXPECT_NE(std::find(files.begin(), files.end(), kLanguage), files.end());

    const std::string guide = Join_Path(root, "guide");
    std::error_code ec;
    std::filesystem::create_directories(Fs_Path(guide), ec);
    ASSERT_FALSE(Write_File_Atomic(Join_Path(guide, "index.html"), "<html></html>"));
    // Compared as paths and not as strings, so on Windows a backslash in place of a slash makes no
    // difference.
    EXPECT_EQ(Fs_Path(User_Guide_File(root)), Fs_Path(Join_Path(guide, "index.html")));
}

} // namespace cf
