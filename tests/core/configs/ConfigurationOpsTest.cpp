// Rename, duplicate and delete of a configuration: the name rules, the active and remembered
// configuration, a lock held by another process, and failures midway that must change nothing.

#include "support/AsUser.h"
#include "support/HeldLock.h"
#include "support/HistoryFixture.h"
#include "support/TempDir.h"

#include "core/configs/ConfigurationOps.h"
#include "core/fs/AtomicFile.h"
#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/fs/FileReader.h"
#include "core/history/History.h"
#include "core/lang/TextTable.h"
#include "core/workspace/ConfigFileNames.h"
#include "core/workspace/Workspace.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace cf {

using test::TempDir;
namespace fs = std::filesystem;

namespace {

// Every entry under `root` (hidden ones included) with the bytes of each file.
std::map<std::string, std::string> Tree(const std::string& root) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string rel = fs::relative(it->path(), root).string();
        std::string bytes;
        if (it->is_regular_file()) Read_File(it->path().string(), bytes);
        out[rel] = it->is_directory() ? "<dir>" : bytes;
    }
    return out;
}

} // namespace

class ConfigurationOpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Init_Workspace(st, dir / "Quillmarch_NMEA2000_Ethernet");
        Make("Boat", true);
        Make("Other", false);
        Open_Configuration(st, "Boat");
    }
    // A configuration with both files, a pair in bin and one entry of history; or an empty one.
    void Make(const std::string& name, bool full) {
        AppState s = st;
        ASSERT_FALSE(Create_Configuration(s, name));
        if (!full) return;
        test::Write_With_History(s.ProjectDir, test::Three_Rows());
    }
    std::string Dir(const std::string& name) const { return Join_Path(st.ProjectsDir, name); }

    TempDir dir;
    AppState st;
};

TEST_F(ConfigurationOpsTest, NewNamesAreCheckedAsNewDoesAndNothingChangesOnRefusal) {
    struct Case {
        std::string name;
        int text;
    } cases[] = {
        {"", kTextNameEmpty},
        {"Other", kTextNameExists},
        {"..", kTextNameExists},
        {"a/b", kTextNameInvalid},
        {"../escape", kTextNameInvalid},
        {"a\\b", kTextNameInvalid},
        {std::string(300, 'n'), kTextNameInvalid},
        // A name that would break a listing, that no JSON holds as it is, or a hidden folder
        // (which a duplicate's clean-up of its stale work would remove).
        {"two\nlines", kTextNameInvalid},
        {"bad\xff", kTextNameInvalid},
        {".cf40718-keep-1", kTextNameInvalid},
    };
    const auto before = Tree(st.ProjectsDir);
    const AppState stBefore = st;
    for (const Case& c : cases) {
        ManageStatus r = Rename_Configuration(st, "Boat", c.name);
        EXPECT_EQ(r.nameText, c.text) << "rename to " << c.name;
        r = Duplicate_Configuration(st, "Boat", c.name);
        EXPECT_EQ(r.nameText, c.text) << "duplicate as " << c.name;
    }
    EXPECT_EQ(Tree(st.ProjectsDir), before);
    EXPECT_EQ(st.ProjectDir, stBefore.ProjectDir);
    EXPECT_EQ(st.ProjectName, stBefore.ProjectName);
}

TEST_F(ConfigurationOpsTest, RenameKeepsEverythingAndTheActiveConfigurationFollows) {
    const auto before = Tree(Dir("Boat"));
    ASSERT_TRUE(Rename_Configuration(st, "Boat", "Sea Breeze 42").Ok());
    EXPECT_FALSE(Folder_Exists(Dir("Boat")));
    EXPECT_EQ(Tree(Dir("Sea Breeze 42")), before); // files, images and the history with its index
    std::vector<history::HistoryEntry> entries;
    ASSERT_FALSE(history::Read_History(Dir("Sea Breeze 42"), entries));
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_EQ(st.ProjectName, "Sea Breeze 42");
    EXPECT_EQ(st.ProjectDir, Dir("Sea Breeze 42"));
    EXPECT_EQ(st.RCobDefFile, Join_Path(Dir("Sea Breeze 42"), kRCobDefFile));
}

TEST_F(ConfigurationOpsTest, RenameOfAnotherOrTheRememberedConfiguration) {
    struct Case {
        std::string projectName, projectDir; // before
        std::string from, to;
        std::string wantName, wantDir;
    } cases[] = {
        // Another one: the active stays as it is.
        {"Boat", "Boat", "Other", "Renamed", "Boat", "Boat"},
        // The remembered one while none is active: the name remembered follows.
        {"Other", "", "Other", "Renamed", "Renamed", ""},
        // Letter case is a different name on this file system.
        {"Boat", "Boat", "Boat", "BOAT", "BOAT", "BOAT"},
    };
    for (const Case& c : cases) {
        TempDir d;
        AppState s;
        Init_Workspace(s, d / "exe");
        for (const char* n : {"Boat", "Other"})
            ASSERT_FALSE(Create_Configuration(s, n));
        s.ProjectName = c.projectName;
        s.ProjectDir = c.projectDir.empty() ? "" : Join_Path(s.ProjectsDir, c.projectDir);
        ASSERT_TRUE(Rename_Configuration(s, c.from, c.to).Ok()) << c.to;
        EXPECT_EQ(s.ProjectName, c.wantName) << c.to;
        EXPECT_EQ(s.ProjectDir, c.wantDir.empty() ? "" : Join_Path(s.ProjectsDir, c.wantDir));
        EXPECT_TRUE(Folder_Exists(Join_Path(s.ProjectsDir, c.to)));
    }
}

TEST_F(ConfigurationOpsTest, DuplicateCopiesTheTwoFilesOnly) {
    const std::string proposal = Duplicate_Name_Proposal(st, "Boat");
    EXPECT_EQ(proposal, "Boat copy");
    ASSERT_TRUE(Duplicate_Configuration(st, "Boat", proposal).Ok());
    EXPECT_EQ(Duplicate_Name_Proposal(st, "Boat"), "Boat copy 2");
    // In the language shown.
    AppState italian = st;
    Build_Default_Texts(italian.Texts);
    italian.Texts[kTxDuplicateName] = "%1 copia";
    italian.Texts[kTxDuplicateNameNth] = "%1 copia %2";
    EXPECT_EQ(Duplicate_Name_Proposal(italian, "Boat"), "Boat copia");
    const auto copy = Tree(Dir("Boat copy"));
    const std::map<std::string, std::string> expected = {
        {"bin", "<dir>"},
        {kParGenFile, test::Three_Rows().parGenBytes().value()},
        {kRCobDefFile, test::Three_Rows().rCobDefBytes().value()},
    };
    EXPECT_EQ(copy, expected);
    EXPECT_EQ(st.ProjectName, "Boat"); // the active one stays
    // A configuration without files gives one without files.
    ASSERT_TRUE(Duplicate_Configuration(st, "Other", "Other 2").Ok());
    EXPECT_EQ(Tree(Dir("Other 2")), (std::map<std::string, std::string>{{"bin", "<dir>"}}));
    // Nothing hidden is left beside the configurations.
    for (const auto& [name, _] : Tree(st.ProjectsDir))
        EXPECT_NE(name[0], '.') << name;
}

TEST_F(ConfigurationOpsTest, DeleteNamesWhatGoesAndLeavesNoneActive) {
    ConfigurationContents c = Configuration_Contents(st, "Boat");
    EXPECT_EQ(c.files, (std::vector<std::string>{kParGenFile, kRCobDefFile}));
    EXPECT_EQ(c.images, 2);
    EXPECT_EQ(c.historyEntries, 1);
    EXPECT_EQ(Configuration_Contents(st, "Other").images, 0);

    std::vector<std::string> removed;
    ASSERT_TRUE(Delete_Configuration(st, "Boat", [&](const std::string& folder) {
                    removed.push_back(folder);
                    return Remove_Folder_For_Good(folder);
                }).Ok());
    EXPECT_EQ(removed, std::vector<std::string>{Dir("Boat")});
    EXPECT_FALSE(Folder_Exists(Dir("Boat")));
    EXPECT_FALSE(Has_Active_Configuration(st));
    EXPECT_EQ(st.ProjectName, "");
    EXPECT_EQ(Tree(st.ProjectsDir).count("Other"), 1u);
    for (const auto& [name, _] : Tree(st.ProjectsDir))
        EXPECT_NE(name[0], '.') << name;

    // Another configuration: the active one stays.
    Open_Configuration(st, "Other");
    ASSERT_FALSE(Create_Configuration(st, "Third"));
    Open_Configuration(st, "Other");
    ASSERT_TRUE(Delete_Configuration(st, "Third", Remove_Folder_For_Good).Ok());
    EXPECT_EQ(st.ProjectDir, Dir("Other"));
    // A remover that fails changes nothing.
    ManageStatus r = Delete_Configuration(st, "Other", [](const std::string& f) -> FileStatus {
        return FileError{f, "no trash", 0, 0};
    });
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(Folder_Exists(Dir("Other")));
    EXPECT_EQ(st.ProjectDir, Dir("Other"));
}

// Another program writing the configuration holds its lock: each operation waits, then refuses,
// and nothing changes.
TEST_F(ConfigurationOpsTest, EachRefusesWhileAnotherProcessHoldsTheLock) {
    test::HeldLock held(Dir("Boat"));
    ASSERT_TRUE(held.held());
    const auto withLock = Tree(st.ProjectsDir);
    struct Case {
        const char* what;
        std::function<ManageStatus()> run;
    } cases[] = {
        {"rename", [&] { return Rename_Configuration(st, "Boat", "New"); }},
        {"duplicate", [&] { return Duplicate_Configuration(st, "Boat", "New"); }},
        {"delete", [&] { return Delete_Configuration(st, "Boat", Remove_Folder_For_Good); }},
    };
    for (const Case& c : cases) {
        ManageStatus r = c.run();
        ASSERT_TRUE(r.error) << c.what;
        EXPECT_TRUE(r.busy) << c.what;
        EXPECT_EQ(Tree(st.ProjectsDir), withLock) << c.what;
        EXPECT_EQ(st.ProjectDir, Dir("Boat"));
    }
}

// A configuration whose lock cannot be taken for another reason than another writer (the user
// may not read the folder) is not said to be busy: the error says why.
TEST_F(ConfigurationOpsTest, ALockThatCannotBeTakenIsNotBusy) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir.path(), ec), end; !ec && it != end;
         it.increment(ec))
        ::chmod(it->path().c_str(), it->is_directory() ? 0777 : 0666);
    ::chmod(dir.path().c_str(), 0777);
    ::chmod(Dir("Boat").c_str(), 0700); // its owner's alone: another user cannot open it
    std::string failure;
    const std::string out = test::Run_Unprivileged(
        [&]() -> std::string {
            std::string report;
            AppState s = st;
            const std::pair<const char*, std::function<ManageStatus()>> ops[] = {
                {"rename", [&] { return Rename_Configuration(s, "Boat", "New"); }},
                {"duplicate", [&] { return Duplicate_Configuration(s, "Boat", "New"); }},
                {"delete", [&] { return Delete_Configuration(s, "Boat", Remove_Folder_For_Good); }},
            };
            for (const auto& [what, run] : ops) {
                const ManageStatus r = run();
                report += std::string(what) + ": " + (r.busy ? "busy " : "") +
                          (r.error ? r.error->message : "no error") + "\n";
            }
            return report;
        },
        failure);
    ::chmod(Dir("Boat").c_str(), 0777);
    if (!failure.empty()) GTEST_SKIP() << failure;
    const std::string why = std::string("cannot lock the configuration, so nothing was changed: ") +
                            std::strerror(EACCES);
    EXPECT_EQ(out, "rename: " + why + "\nduplicate: " + why + "\ndelete: " + why + "\n");
    EXPECT_TRUE(Folder_Exists(Dir("Boat")));
}

// Folders the running user may not change, as an unprivileged user: every operation fails
// before anything is moved or left behind.
TEST_F(ConfigurationOpsTest, ReadOnlyFoldersFailBeforeAnythingChanges) {
    // The workspace open to the unprivileged user, then the parts that are to fail made
    // read-only.
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir.path(), ec), end; !ec && it != end;
         it.increment(ec))
        ::chmod(it->path().c_str(), it->is_directory() ? 0777 : 0666);
    ::chmod(dir.path().c_str(), 0777);
    ::chmod(Join_Path(Dir("Boat"), "history").c_str(), 0555);
    const auto before = Tree(st.ProjectsDir);

    std::string failure;
    const std::string out = test::Run_Unprivileged(
        [&]() -> std::string {
            std::string report;
            AppState s = st;
            // A subfolder that cannot be emptied: the configuration stays whole.
            ManageStatus r = Delete_Configuration(s, "Boat", Remove_Folder_For_Good);
            if (!r.error) report += "delete with a read-only history passed\n";
            if (!Folder_Exists(Dir("Boat"))) report += "Boat is gone\n";
            if (s.ProjectDir != Dir("Boat")) report += "Boat is no longer active\n";
            return report;
        },
        failure);
    if (!failure.empty()) GTEST_SKIP() << failure;
    EXPECT_EQ(out, "");
    EXPECT_EQ(Tree(st.ProjectsDir), before);

    // PROJECTS read-only: nothing can be renamed, copied or removed.
    ::chmod(st.ProjectsDir.c_str(), 0555);
    const std::string out2 = test::Run_Unprivileged(
        [&]() -> std::string {
            std::string report;
            AppState s = st;
            if (Rename_Configuration(s, "Other", "New").Ok()) report += "rename passed\n";
            if (Duplicate_Configuration(s, "Boat", "New").Ok()) report += "duplicate passed\n";
            if (Delete_Configuration(s, "Other", Remove_Folder_For_Good).Ok())
                report += "delete passed\n";
            if (s.ProjectDir != Dir("Boat")) report += "Boat is no longer active\n";
            return report;
        },
        failure);
    ::chmod(st.ProjectsDir.c_str(), 0777);
    if (!failure.empty()) GTEST_SKIP() << failure;
    EXPECT_EQ(out2, "");
    EXPECT_EQ(Tree(st.ProjectsDir), before);
}

// A copy that fails midway (a file that cannot be read) leaves no half-made configuration.
TEST_F(ConfigurationOpsTest, DuplicateFailingMidwayLeavesNothing) {
    // RCobDef.xml replaced by a folder: ParGen.xml is read, RCobDef.xml is not.
    fs::remove(Join_Path(Dir("Boat"), kRCobDefFile));
    fs::create_directory(Join_Path(Dir("Boat"), kRCobDefFile));
    const auto before = Tree(st.ProjectsDir);
    ManageStatus r = Duplicate_Configuration(st, "Boat", "Copy");
    EXPECT_TRUE(r.error);
    EXPECT_EQ(Tree(st.ProjectsDir), before);
}

} // namespace cf

namespace cf {

TEST_F(ConfigurationOpsTest, TheDevicesOfTheRowsGoWithRenameDuplicateAndDelete) {
    const std::string devices = "<Devices><Row PGN=\"129025\" ID_DEV=\"10\" "
                                "NAME=\"C0789100112003E9\" Maker=\"Maretron\" Model=\"GPS200\"/>"
                                "</Devices>";
    ASSERT_FALSE(Write_File_Atomic(Join_Path(Dir("Boat"), kDevicesFile), devices));
    ASSERT_TRUE(Duplicate_Configuration(st, "Boat", "Twin").Ok());
    std::string copied;
    ASSERT_FALSE(Read_File(Join_Path(Dir("Twin"), kDevicesFile), copied));
    EXPECT_EQ(copied, devices);
    ASSERT_TRUE(Rename_Configuration(st, "Twin", "Twin 2").Ok());
    EXPECT_TRUE(File_Exists(Join_Path(Dir("Twin 2"), kDevicesFile)));
    EXPECT_EQ(Configuration_Contents(st, "Twin 2").files,
              (std::vector<std::string>{kParGenFile, kRCobDefFile, kDevicesFile}));
}

} // namespace cf
