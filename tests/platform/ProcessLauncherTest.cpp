/*
 * Runs small shell scripts through the process launcher and checks what the child received and how
 * its end is reported. The fixture builds an application folder with blanks in its paths and fills
 * an AppState from it, from which the updater paths and parameters are built. A script leaves its
 * arguments in a record file, which may be read once the launcher answers Ended. The other tests
 * look at the LaunchResult itself: exit code, signal, number of polls, a child that outlives the
 * waiting bound, and the reason when nothing starts.
 */
#include "platform/ProcessLauncher.h"

#include "core/update/UpdaterCommand.h"
#include "support/TempDir.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace cf::platform {
namespace {

using Outcome = LaunchResult::Outcome;
namespace fs = std::filesystem;

// A shell script that writes its $0 and each argument on a line of its own into `record`.
std::string recorder(const std::string& record, const std::string& then = "") {
    // The braces put both printf steps under one redirection, so each run replaces the record of
    // the run before. The path stands in single quotes: blanks in it are fine, a single quote
    // would break the script. Whatever is in `then` runs after the record is complete.
    return "#!/bin/sh\n"
           "{ printf '%s\\n' \"$0\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" +
           record + "'\n" + then;
}

// Gives back the full path of the script. Without the x bit the launch would end in "Permission
// denied", as StartFailureNamesTheReason shows for plain.exe.
std::string executable(const test::TempDir& dir, const std::string& name, const std::string& text) {
    std::string p = dir.write(name, text);
    ::chmod(p.c_str(), 0755);
    return p;
}

// A final newline adds no empty entry: "a\nb\n" gives {"a", "b"}. An empty line in between is
// kept, so an empty argument would show up in the comparison.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// The workspace of an installed configurator in a temporary folder, with blanks in its paths.
struct Workspace : ::testing::Test {
    void SetUp() override {
        fs::create_directories(dir / "app dir/MASTER");
        fs::create_directories(dir / "app dir/PROJECTS/Boat One/bin");
        st.AppDir = dir / "app dir";
        st.MasterDir = dir / "app dir/MASTER";
        st.ProjectsDir = dir / "app dir/PROJECTS";
        st.ProjectName = "Boat One";
        st.ProjectDir = dir / "app dir/PROJECTS/Boat One";
    }
    test::TempDir dir;
    AppState st;
};

// Both scripts write to the same record, so each launch has to end and be compared before the next
// one starts.
TEST_F(Workspace, UpdatersGetTheArgumentsTheyExpect) {
    PosixProcessLauncher launcher;
    std::string record = dir / "args.txt";
    executable(dir, "app dir/Ser_40718_Update.exe", recorder(record));
    executable(dir, "app dir/TCP_40718_Update.exe", recorder(record));

    LaunchResult r = launcher.Start_Program(Serial_Updater_Path(st),
                                            Serial_Parameters(st, "COM12", UpdateOptions{}), 0);
    ASSERT_EQ(r.outcome, Outcome::Ended) << r.reason;
    // The first line is the script's own $0. The C++ literal for the port stands for \\.\COM12,
    // whose backslashes must arrive unchanged, and the blanks in "app dir" and "Boat One" must not
    // split the last two paths.
    EXPECT_EQ(
        lines(dir.read("args.txt")),
        (std::vector<std::string>{Serial_Updater_Path(st), "\\\\.\\COM12", "FW", "FR", "PW", "PR",
                                  st.MasterDir + "/sim40718.sim", st.ProjectDir + "/bin/"}));

    r = launcher.Start_Program(
        Tcp_Updater_Path(st),
        Tcp_Parameters(st, {"10", "0", "0", "7"}, {false, false, false, false}), 0);
    ASSERT_EQ(r.outcome, Outcome::Ended) << r.reason;
    // The four address parts arrive joined by dots as one argument, and each of the four false
    // options as the word NO.
    EXPECT_EQ(lines(dir.read("args.txt")),
              (std::vector<std::string>{Tcp_Updater_Path(st), "10.0.0.7", "2007", "NO", "NO", "NO",
                                        "NO", st.MasterDir + "/sim40718K.sim",
                                        st.ProjectDir + "/bin/bank2.bin"}));
}

TEST_F(Workspace, ShellCharactersReachTheUpdaterAsText) {
    PosixProcessLauncher launcher;
    std::string record = dir / "args.txt";
    std::string program = executable(dir, "app dir/u.exe", recorder(record));
    // Blanks separate arguments and double quotes group them and are dropped; nothing else is
    // special. So $(touch x) arrives as the two words "$(touch" and "x)", while "a|b" arrives as
    // a|b.
    LaunchResult r = launcher.Start_Program(program, "$(touch x) ;ls `id` \"a|b\" > y", 0);
    ASSERT_EQ(r.outcome, Outcome::Ended) << r.reason;
    EXPECT_EQ(lines(dir.read("args.txt")),
              (std::vector<std::string>{program, "$(touch", "x)", ";ls", "`id`", "a|b", ">", "y"}));
    // A shell running that text in the program's folder would have created x here.
    EXPECT_FALSE(fs::exists(dir / "app dir/x"));
}

TEST_F(Workspace, ProgramThatExitsAtOnceEndsTheWaitAfterOnePoll) {
    // A long poll period shows that the wait ends when the program does, not at the next look.
    PosixProcessLauncher launcher(
        {std::chrono::milliseconds(60000), std::chrono::milliseconds(30000)});
    // A non-zero exit code is still an ordinary end, not a failure to start: 3 must come back as
    // exitCode 3 with outcome Ended.
    for (const char* code : {"0", "3"}) {
        std::string program =
            executable(dir, "app dir/quick.exe", std::string("#!/bin/sh\nexit ") + code + "\n");
        auto t0 = std::chrono::steady_clock::now();
        LaunchResult r = launcher.Start_Program(program, "", 0);
        EXPECT_EQ(r.outcome, Outcome::Ended) << r.reason;
        EXPECT_EQ(r.exitCode, std::atoi(code));
        EXPECT_EQ(r.exitSignal, 0);
        EXPECT_LE(r.polls, 1) << "exit code " << code;
        // The limit equals one poll period, so a launcher that slept through even a single period
        // before noticing the exit would fail here.
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(30000));
    }
}

TEST_F(Workspace, ProgramEndedBySignalSaysWhich) {
    PosixProcessLauncher launcher;
    // $$ is the shell's own process number, so the script ends itself with signal 9, which cannot
    // be caught.
    std::string program = executable(dir, "app dir/killed.exe", "#!/bin/sh\nkill -9 $$\n");
    LaunchResult r = launcher.Start_Program(program, "", 0);
    ASSERT_EQ(r.outcome, Outcome::Ended) << r.reason;
    // A process ended by a signal has no exit code, hence -1 here and the signal in its own field.
    EXPECT_EQ(r.exitCode, -1);
    EXPECT_EQ(r.exitSignal, SIGKILL);
}

TEST_F(Workspace, ProgramOutlivingTheBoundIsLeftRunningThenReaped) {
    // A bound of 100 ms looked at every 10 ms gives about ten polls; the check below asks for five
    // only, which leaves room for a busy machine.
    PosixProcessLauncher launcher({std::chrono::milliseconds(100), std::chrono::milliseconds(10)});
    std::string flag = dir / "go";
    // Runs until the test lets it end by creating the flag file.
    std::string program = executable(
        dir, "app dir/slow.exe", "#!/bin/sh\nwhile [ ! -e '" + flag + "' ]; do sleep 0.02; done\n");
    LaunchResult r = launcher.Start_Program(program, "", 0);
    ASSERT_EQ(r.outcome, Outcome::StillRunning) << r.reason;
    EXPECT_EQ(r.exitCode, -1); // not ended: no status
    EXPECT_GE(r.polls, 5);     // looked at it every poll period for the whole bound
    // Asked through a const reference to the base class, so the count must be available there
    // without changing the launcher.
    EXPECT_EQ(static_cast<const ProcessLauncher&>(launcher).Left_Running(), 1);
    // Signal 0 delivers nothing and only tells whether the process number exists. It also succeeds
    // for a zombie, which is why its failure at the end of the test proves that the child was
    // collected.
    EXPECT_EQ(::kill(r.pid, 0), 0) << "still running";

    // A second update meanwhile starts a second updater.
    LaunchResult second = launcher.Start_Program(program, "", 0);
    ASSERT_EQ(second.outcome, Outcome::StillRunning);
    EXPECT_NE(second.pid, r.pid);
    EXPECT_EQ(launcher.Left_Running(), 2);

    // Both children watch the same flag file, so creating it once ends both.
    dir.write("go", "");
    // Allows up to 500 × 10 ms, five seconds, for both scripts to see the flag and be collected.
    for (int i = 0; i < 500 && launcher.Left_Running() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(launcher.Left_Running(), 0);
    // Reaped: no zombie is left under either number.
    EXPECT_NE(::kill(r.pid, 0), 0);
    EXPECT_NE(::kill(second.pid, 0), 0);
}

TEST_F(Workspace, StartFailureNamesTheReason) {
    PosixProcessLauncher launcher;
    struct Case {
        std::string program;
        const char* reason;
    } cases[] = {
        {st.AppDir + "/Ser_40718_Update.exe", "No such file or directory"},
        {dir.write("app dir/plain.exe", "#!/bin/sh\nexit 0\n"), "Permission denied"}, // no x bit
        {st.AppDir, "Permission denied"},                                             // a folder
    };
    for (const Case& c : cases) {
        LaunchResult r = launcher.Start_Program(c.program, "a b", 0);
        EXPECT_EQ(r.outcome, Outcome::NotStarted) << c.program;
        // Only a part of the reason is compared, so the launcher may put more around the system's
        // error text.
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
    }
}

// Sets PATH for one test and puts it back afterwards.
class PathScope {
public:
    explicit PathScope(const std::string& path) {
        const char* old = ::getenv("PATH");
        had_ = old != nullptr;
        // Copied before setenv runs, since changing the environment may invalidate the string that
        // getenv pointed to.
        if (old) old_ = old;
        ::setenv("PATH", path.c_str(), 1);
    }
    ~PathScope() {
        // An unset PATH and an empty one are different states; had_ keeps them apart so that the
        // destructor restores the right one.
        if (had_)
            ::setenv("PATH", old_.c_str(), 1);
        else
            ::unsetenv("PATH");
    }

private:
    bool had_ = false;
    std::string old_;
};

TEST_F(Workspace, WindowsProgramGoesThroughWineWhenThereIsOne) {
    PosixProcessLauncher launcher;
    // The length 6 is needed because the data holds zero bytes: built from the literal alone, the
    // string would stop after the third byte. The file gets no x bit here, and the launch through
    // wine must work all the same.
    std::string program = dir.write("app dir/TCP_40718_Update.exe", std::string("MZ\x90\0\3\0", 6));
    EXPECT_TRUE(Is_Windows_Program(program));
    fs::create_directories(dir / "winebin");
    std::string record = dir / "wine-args.txt";
    std::string wine = executable(dir, "winebin/wine", recorder(record));
    {
        // The first PATH entry does not exist and has a blank in its name; the search has to pass
        // over it and find wine in the second.
        PathScope path(dir / "nothing here:" + dir / "winebin");
        EXPECT_EQ(Find_On_Path("wine"), wine);
        LaunchResult r = launcher.Start_Program(program, "1.2.3.4 2007 \"x y\"", 0);
        ASSERT_EQ(r.outcome, Outcome::Ended) << r.reason;
        // wine is the program started, so it is $0; the Windows program becomes its first argument
        // and the parameters follow, with "x y" kept whole.
        EXPECT_EQ(lines(dir.read("wine-args.txt")),
                  (std::vector<std::string>{wine, program, "1.2.3.4", "2007", "x y"}));
    }
    {
        PathScope path(dir / "nothing here");
        ::chmod(program.c_str(), 0755);
        // The x bit is set by now, so a missing permission cannot be the cause: the reason has to
        // name wine, which this PATH does not offer.
        LaunchResult r = launcher.Start_Program(program, "", 0);
        EXPECT_EQ(r.outcome, Outcome::NotStarted);
        EXPECT_NE(r.reason.find("wine"), std::string::npos) << r.reason;
    }
}

} // namespace
} // namespace cf::platform
