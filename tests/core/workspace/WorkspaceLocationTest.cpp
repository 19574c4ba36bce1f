/*
 * Checks where the workspace is put and how the shipped language files get into it. Init_Workspace
 * takes the path of the program and a WorkspaceEnv: an installed layout sends the workspace to the
 * user's data folder, while another writable program folder keeps it beside the program. The tests
 * pass the environment in as a value, so the real variables of the machine play no part.
 * Install_Shipped_Languages is then run several times on one pair of folders to show which files a
 * later start may replace.
 */
#include "support/TempDir.h"

#include "core/fs/FileKind.h"
#include "core/workspace/Workspace.h"
#include "core/workspace/WorkspaceLocation.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace cf {

using test::TempDir;
namespace fs = std::filesystem;

// XDG_DATA_HOME wins when it is an absolute path. A relative one counts as unset, so
// "relative/data" with "/home/u" gives the folder under /home/u/.local/share. If the home folder
// is empty or relative too, the result is an empty string.
TEST(WorkspaceLocation, UserDataFolder) {
    struct Case {
        WorkspaceEnv env;
        std::string folder;
    } cases[] = {
        {{"/data", "/home/u"}, "/data/cf40718"},
        {{"", "/home/u"}, "/home/u/.local/share/cf40718"},
        {{"relative/data", "/home/u"}, "/home/u/.local/share/cf40718"},
        {{"", ""}, ""},
        {{"", "relative"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(User_Data_Folder(c.env), c.folder) << c.env.xdgDataHome << "|" << c.env.home;
}

// An installed program: prefix/bin/the program and prefix/share/cf40718/LANGUAGE.
class InstalledLayout : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "usr/bin");
        fs::create_directories(dir / "usr/share/cf40718/LANGUAGE");
        dir.write("usr/share/cf40718/LANGUAGE/English.lng", "STR0 = Begin\n");
        dir.write("usr/share/cf40718/LANGUAGE/English.bmp", "BM flag");
        // The data folder is named but not made, so the tests can tell who creates it. The home
        // field stays empty.
        env.xdgDataHome = dir / "home/.data";
    }
    TempDir dir;
    WorkspaceEnv env;
    AppState st;
};

TEST_F(InstalledLayout, WorkspaceGoesToTheUserDataFolderWithTheShippedLanguages) {
    // Only the path of the program is needed: no file of that name is ever written, and ProgramDir
    // is simply its folder.
    EXPECT_FALSE(Init_Workspace(st, dir / "usr/bin/Quillmarch_NMEA2000_Ethernet", env));
    EXPECT_EQ(st.ProgramDir, dir / "usr/bin");
    EXPECT_EQ(st.AppDir, dir / "home/.data/cf40718");
    for (const std::string* d : {&st.MasterDir, &st.ProjectsDir, &st.LanguageDir})
        EXPECT_TRUE(Folder_Exists(*d)) << *d;
    EXPECT_EQ(dir.read("home/.data/cf40718/LANGUAGE/English.lng"), "STR0 = Begin\n");
    EXPECT_EQ(dir.read("home/.data/cf40718/LANGUAGE/English.bmp"), "BM flag");
    EXPECT_FALSE(Folder_Exists(dir / "usr/bin/PROJECTS")); // nothing beside the program
}

// Where a program looks, for the command-line tool: the folder start-up chooses, made by nobody.
TEST_F(InstalledLayout, WorkspaceFolderNamesTheChosenFolderWithoutMakingIt) {
    // Takes the folder of the program, where Init_Workspace takes the path of the program itself.
    EXPECT_EQ(Workspace_Folder(dir / "usr/bin", env), dir / "home/.data/cf40718");
    EXPECT_FALSE(fs::exists(dir / "home"));
    // An installed layout with an empty environment has nowhere to go, which is reported as an
    // empty string.
    EXPECT_EQ(Workspace_Folder(dir / "usr/bin", WorkspaceEnv{}), "");
    // A writable folder that is no installed layout keeps the workspace beside the program.
    fs::create_directories(dir / "portable");
    EXPECT_EQ(Workspace_Folder(dir / "portable", env), dir / "portable");
    EXPECT_FALSE(Init_Workspace(st, dir / "usr/bin/Quillmarch_NMEA2000_Ethernet", env));
    EXPECT_EQ(st.AppDir, Workspace_Folder(dir / "usr/bin", env));
}

TEST_F(InstalledLayout, AWorkspaceThatCannotBeCreatedIsReportedWithFolderAndReason) {
    fs::create_directories(dir / "home");
    // A plain file in the place of a parent folder stops the creation for root as well, which
    // permission bits would not do.
    dir.write("home/.data", "a file where the data folder should be");
    auto problem = Init_Workspace(st, dir / "usr/bin/Quillmarch_NMEA2000_Ethernet", env);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->folder, dir / "home/.data/cf40718");
    EXPECT_FALSE(problem->reason.empty());
    // Never the program's own folder, even where it could be written (as root).
    EXPECT_EQ(st.AppDir, dir / "home/.data/cf40718");
    // An iterator over an empty folder equals the end iterator, so this says that nothing was put
    // beside the program.
    EXPECT_EQ(fs::directory_iterator(dir / "usr/bin"), fs::directory_iterator());

    AppState none;
    problem = Init_Workspace(none, dir / "usr/bin/Quillmarch_NMEA2000_Ethernet", WorkspaceEnv{});
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->reason.find("HOME"), std::string::npos);
    // With no data folder to name, AppDir gets a fixed value in place of a path, and the reason
    // mentions HOME.
    EXPECT_EQ(none.AppDir, kNoDataFolder);
    EXPECT_EQ(fs::directory_iterator(dir / "usr/bin"), fs::directory_iterator());
}

// Starts at the same moment on a fresh data folder: the one that loses a mkdir to another finds
// the folder made, which is no failure.
TEST_F(InstalledLayout, StartsAtTheSameMomentAllGetTheWorkspace) {
    constexpr int kStarts = 12;
    // Each round names a fresh data folder, so the twelve processes compete for the same missing
    // folders again.
    for (int round = 0; round < 5; ++round) {
        env.xdgDataHome = dir / ("race" + std::to_string(round));
        // The pipe serves as a starting gate. Nobody writes to it, so a read returns only at end
        // of file, when the last write end is closed. That is why each child closes its own copy
        // first: a single one left open would keep them all waiting.
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < kStarts; ++i) {
            pid_t pid = ::fork();
            if (pid == 0) {
                ::close(gate[1]);
                char b;
                (void)!::read(gate[0], &b, 1); // all start when the gate closes
                // The child reports through its exit code, 1 for a problem and 0 for none. It
                // leaves with _exit so that the destructors and exit handlers it inherited from
                // the test process do not run a second time.
                AppState mine;
                ::_exit(Init_Workspace(mine, dir / "usr/bin/Quillmarch_NMEA2000_Ethernet", env)
                            ? 1
                            : 0);
            }
            children.push_back(pid);
        }
        ::close(gate[0]);
        ::close(gate[1]);
        int failed = 0;
        for (pid_t pid : children) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            // The exit code means something only after a normal exit, so a child ended by a signal
            // is counted as failed too.
            failed += !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        }
        EXPECT_EQ(failed, 0) << "round " << round;
    }
}

TEST(WorkspaceLocation, AWritableProgramFolderKeepsTheWorkspaceBesideTheProgram) {
    TempDir dir;
    AppState st;
    EXPECT_FALSE(Init_Workspace(st, dir / "Quillmarch_NMEA2000_Ethernet",
                                WorkspaceEnv{dir / "data", dir / "home"}));
    EXPECT_EQ(st.AppDir, dir.path());
    EXPECT_EQ(st.ProgramDir, dir.path());
    // The data folder offered by the environment is left unmade when the program's own folder
    // serves.
    EXPECT_FALSE(fs::exists(dir / "data"));
}

// The user's changes survive every later start; copies the user never touched follow the
// shipped files.
TEST(WorkspaceLocation, ShippedLanguagesNeverOverwriteTheUsersFiles) {
    TempDir dir;
    fs::create_directories(dir / "shipped");
    fs::create_directories(dir / "LANGUAGE");
    const std::string shipped = dir / "shipped", user = dir / "LANGUAGE";
    dir.write("shipped/English.lng", "en 1");
    dir.write("shipped/Deutsch.lng", "de 1");
    dir.write("shipped/Deutsch.bmp", "flag 1");
    dir.write("shipped/Italiano.lng", "it 1");
    dir.write("LANGUAGE/Italiano.lng", "the user's own Italian"); // there before any copy
    ASSERT_FALSE(Install_Shipped_Languages(shipped, user));
    EXPECT_EQ(dir.read("LANGUAGE/English.lng"), "en 1");
    EXPECT_EQ(dir.read("LANGUAGE/Deutsch.bmp"), "flag 1");
    EXPECT_EQ(dir.read("LANGUAGE/Italiano.lng"), "the user's own Italian");

    dir.write("LANGUAGE/English.lng", "en 1, translated further by the user");
    fs::remove(dir / "LANGUAGE/Deutsch.bmp");
    // The shipped files are the same as before, so a copy that the user deleted stays deleted.
    ASSERT_FALSE(Install_Shipped_Languages(shipped, user)); // the next start
    EXPECT_FALSE(fs::exists(dir / "LANGUAGE/Deutsch.bmp")) << "a deleted copy came back";

    // A newer program ships new versions of every file.
    for (const char* f : {"English.lng", "Deutsch.lng", "Deutsch.bmp", "Italiano.lng"})
        dir.write(std::string("shipped/") + f, std::string(f) + " 2");
    ASSERT_FALSE(Install_Shipped_Languages(shipped, user));
    // After new versions are shipped, the edited English.lng and the Italiano.lng that was there
    // first are kept. Deutsch.lng was never touched and follows. Deutsch.bmp comes back although
    // it was deleted, because the shipped file has changed since it was copied.
    struct Case {
        const char* file;
        std::string content;
    } cases[] = {
        {"English.lng", "en 1, translated further by the user"},
        {"Deutsch.lng", "Deutsch.lng 2"},
        {"Deutsch.bmp", "Deutsch.bmp 2"},
        {"Italiano.lng", "the user's own Italian"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dir.read(std::string("LANGUAGE/") + c.file), c.content) << c.file;
}

} // namespace cf
