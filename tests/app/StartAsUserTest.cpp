// The configurator started as an ordinary user, in a child process that drops to `nobody` with a
// home folder of its own, and the real program ended by SIGTERM.

#include "core/workspace/AppState.h"
#include "core/workspace/Workspace.h"
#include "support/TempDir.h"
#include "support/ui/Widgets.h"
#include "ui/main/MainWindow.h"
#include "ui/main/NewProjectDialog.h"
#include "ui/shared/MessageBox.h"
#include "ui/shared/Services.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace cf {
namespace {

namespace fs = std::filesystem;
using test::Find_Child;
using namespace std::chrono_literals;

constexpr char kProgram[] = "Quillmarch_NMEA2000_Ethernet";

// Runs `body` in a child process as `nobody` with HOME at `home`; returns its exit status, or -1
// when it did not end normally. The child never returns into the test.
int Run_As_Nobody(const std::string& home, const std::function<int()>& body) {
    const passwd* pw = ::getpwnam("nobody");
    if (!pw) return -2;
    const uid_t uid = pw->pw_uid;
    const gid_t gid = pw->pw_gid;
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 && ::getuid() == 0) ::_exit(90);
        if (::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(91);
        ::setenv("HOME", home.c_str(), 1);
        ::unsetenv("XDG_DATA_HOME");
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::_exit(body());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One start of the configurator on `exe` (a path only: the window is created in this process).
// The first start creates the configuration Boat through the New dialog and closes the window;
// the next one expects it restored. Exit codes tell the failed step.
int Start_Configurator(const std::string& exe, bool first) {
    int argc = 1;
    char name[] = "test_app";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    ui::MessageBox::setTestMode(true);
    AppState st;
    ui::Services services;
    auto* window = new ui::TFQuillmarcheFirmWare(st, services, exe);
    window->show();
    if (!ui::MessageBox::shown().isEmpty()) return 10; // nothing to report at start
    if (!first) {
        if (!Has_Active_Configuration(st) || st.ProjectName != "Boat") return 20;
        delete window;
        return 0;
    }
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dlg) return;
        Find_Child<QLineEdit>(dlg, "E_New_Proj")->setText("Boat");
        Find_Child<QPushButton>(dlg, "Btn_OK")->click();
        if (dlg->isVisible()) dlg->reject(); // refused: the checks below fail
    });
    Find_Child<QPushButton>(window, "Btn_New")->click();
    if (st.ProjectName != "Boat" || !fs::is_directory(st.ProjectDir + "/bin")) return 30;
    window->close(); // saves the settings
    delete window;
    return 0;
}

class StartAsUser : public ::testing::Test {
protected:
    void SetUp() override {
        if (::getuid() != 0) GTEST_SKIP() << "needs root to drop to the user nobody";
        fs::permissions(root.path(), fs::perms(0755));
        fs::create_directories(root / "home");
        ASSERT_EQ(::chown((root / "home").c_str(), Nobody(), static_cast<gid_t>(-1)), 0);
    }
    static uid_t Nobody() { return ::getpwnam("nobody")->pw_uid; }
    // A program folder with the shipped languages beside the program, as the portable package.
    std::string Program_Folder(const std::string& name) {
        std::string dir = root / name;
        fs::create_directories(dir);
        fs::copy(std::string(CF_BIN_DIR) + "/LANGUAGE", dir + "/LANGUAGE");
        return dir;
    }
    void Run_Twice(const std::string& exe) {
        EXPECT_EQ(Run_As_Nobody(root / "home", [&] { return Start_Configurator(exe, true); }), 0);
        EXPECT_EQ(Run_As_Nobody(root / "home", [&] { return Start_Configurator(exe, false); }), 0);
    }
    test::TempDir root;
};

TEST_F(StartAsUser, AReadOnlyProgramFolderPutsTheWorkspaceInTheUsersDataFolder) {
    std::string prog = Program_Folder("opt");
    fs::permissions(prog, fs::perms(0555));
    Run_Twice(prog + "/" + kProgram);

    const std::string data = root / "home/.local/share/cf40718";
    EXPECT_TRUE(fs::is_directory(data + "/MASTER"));
    EXPECT_TRUE(fs::is_directory(data + "/PROJECTS/Boat/bin"));
    EXPECT_TRUE(fs::exists(data + "/Quillmarch.xml"));
    for (const char* f : {"English.lng", "Deutsch.lng", "English.bmp", "DefaultFlag.bmp"})
        EXPECT_TRUE(fs::exists(data + "/LANGUAGE/" + f)) << f;
    EXPECT_FALSE(fs::exists(prog + "/PROJECTS"));
    fs::permissions(prog, fs::perms(0755));
}

TEST_F(StartAsUser, AWritableProgramFolderKeepsTheWorkspaceBesideTheProgram) {
    std::string prog = Program_Folder("portable");
    ASSERT_EQ(::chown(prog.c_str(), Nobody(), static_cast<gid_t>(-1)), 0);
    Run_Twice(prog + "/" + kProgram);

    EXPECT_TRUE(fs::is_directory(prog + "/PROJECTS/Boat/bin"));
    EXPECT_TRUE(fs::exists(prog + "/Quillmarch.xml"));
    EXPECT_FALSE(fs::exists(root / "home/.local"));
}

// The real program, ended by SIGTERM as a desktop session or `kill` ends it, saves its
// settings as closing its window does.
TEST(RealProgram, SigtermWritesTheSettings) {
    test::TempDir dir;
    const std::string exe = dir / kProgram;
    const std::string built = std::string(CF_BIN_DIR) + "/" + kProgram;
    std::error_code ec;
    fs::create_hard_link(built, exe, ec);
    if (ec) fs::copy_file(built, exe);

    pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    // The workspace folders appear once the signals are routed to the window.
    bool up = false;
    for (int i = 0; i < 600 && !up; ++i) {
        std::this_thread::sleep_for(50ms);
        up = fs::is_directory(dir / "LANGUAGE");
    }
    EXPECT_TRUE(up); // a signal before the event loop runs waits for it
    ::kill(pid, SIGTERM);
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 600 && done == 0; ++i) {
        done = ::waitpid(pid, &status, WNOHANG);
        if (done == 0) std::this_thread::sleep_for(50ms);
    }
    if (done == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        FAIL() << "the configurator did not end after SIGTERM";
    }
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_TRUE(fs::exists(dir / "Quillmarch.xml"));
}

// --help and --version answer without a display and without making a workspace: the build makes
// the manual page from them.
TEST(RealProgram, HelpAndVersionNeedNoDisplay) {
    test::TempDir dir;
    const std::string exe = dir / kProgram;
    fs::copy_file(std::string(CF_BIN_DIR) + "/" + kProgram, exe);
    struct Case {
        const char* arg;
        std::string start;
    } const cases[] = {
        {"--help", "Usage: Quillmarch_NMEA2000_Ethernet"},
        {"--version", std::string("Quillmarch_NMEA2000_Ethernet ") + kSoftwareVersion + "\n"}};
    for (const Case& c : cases) {
        const std::string cmd =
            "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" + exe + "' " + c.arg;
        FILE* p = ::popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string out;
        char buf[512];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        const int status = ::pclose(p);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.arg;
        EXPECT_EQ(out.substr(0, c.start.size()), c.start) << out;
    }
    EXPECT_FALSE(fs::exists(dir / "PROJECTS"));
}

// Waits up to `seconds` for `pid`; kills it when it is still running. True when it ended.
bool Ended_Within(pid_t pid, int seconds, int& status) {
    for (int i = 0; i < seconds * 20; ++i) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(50ms);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return false;
}

// An installed program (prefix/bin and prefix/share/cf40718/LANGUAGE) whose data folder cannot
// be used: it says so in a message at start-up, a signal ends it even while that message is
// open, and it writes nothing beside itself (not even as root).
TEST(RealProgram, InstalledWithoutAUsableDataFolder) {
    struct Case {
        const char* what;
        bool asNobody; // nobody's home folder does not exist
        const char* xdgDataHome;
        int signal;
    } cases[] = {
        {"root, XDG_DATA_HOME=/dev/null, SIGTERM", false, "/dev/null", SIGTERM},
        {"root, XDG_DATA_HOME=/dev/null, SIGINT", false, "/dev/null", SIGINT},
        {"nobody without HOME, SIGTERM", true, nullptr, SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.asNobody && ::getuid() != 0) continue; // only root can become nobody
        test::TempDir dir;
        fs::permissions(dir.path(), fs::perms(0755));
        const std::string bin = dir / "usr/bin";
        fs::create_directories(bin);
        fs::create_directories(dir / "usr/share/cf40718");
        fs::copy(std::string(CF_BIN_DIR) + "/LANGUAGE", dir / "usr/share/cf40718/LANGUAGE",
                 fs::copy_options::recursive);
        const std::string exe = bin + "/" + kProgram;
        std::error_code ec;
        fs::create_hard_link(std::string(CF_BIN_DIR) + "/" + kProgram, exe, ec);
        if (ec) fs::copy_file(std::string(CF_BIN_DIR) + "/" + kProgram, exe);

        pid_t pid = ::fork();
        if (pid == 0) {
            if (c.asNobody) {
                const passwd* pw = ::getpwnam("nobody");
                if (!pw || ::setgroups(0, nullptr) != 0 || ::setgid(pw->pw_gid) != 0 ||
                    ::setuid(pw->pw_uid) != 0)
                    ::_exit(90);
                ::unsetenv("HOME");
            }
            if (c.xdgDataHome)
                ::setenv("XDG_DATA_HOME", c.xdgDataHome, 1);
            else
                ::unsetenv("XDG_DATA_HOME");
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(1500ms); // the message is up by now (or the signal waits)
        ::kill(pid, c.signal);
        int status = 0;
        EXPECT_TRUE(Ended_Within(pid, 15, status)) << "still running 15 s after the signal";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        std::vector<std::string> beside;
        for (const auto& e : fs::directory_iterator(bin))
            if (e.path().filename() != kProgram) beside.push_back(e.path().filename());
        EXPECT_EQ(beside, std::vector<std::string>{});
    }
}

} // namespace
} // namespace cf
