// The Windows launcher with a stand-in updater copied into a folder whose name has a blank and
// a non-ASCII letter, as under a Windows account named "Jürgen".
#include "platform/ProcessLauncher.h"
#include "platform/Wide_windows.h"
#include "platform/windows/WinTempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <windows.h>

namespace cf::platform {
namespace {

using namespace std::chrono_literals;

std::string readAll(const std::string& path) {
    std::ifstream in(std::filesystem::path(To_Wide(path)), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class WindowsLauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        updater_ = dir_ / "Ser_40718_Update.exe";
        ASSERT_TRUE(::CopyFileW(To_Wide(test::besideThisProgram("cf_stand_in_updater.exe")).c_str(),
                                To_Wide(updater_).c_str(), FALSE));
        record_ = dir_ / "record.txt";
        ::SetEnvironmentVariableW(L"CF_STAND_IN_RECORD", To_Wide(record_).c_str());
        ::SetEnvironmentVariableW(L"CF_STAND_IN_EXIT", nullptr);
        ::SetEnvironmentVariableW(L"CF_STAND_IN_SLEEP_MS", nullptr);
    }
    void TearDown() override {
        ::SetEnvironmentVariableW(L"CF_STAND_IN_RECORD", nullptr);
        ::SetEnvironmentVariableW(L"CF_STAND_IN_EXIT", nullptr);
        ::SetEnvironmentVariableW(L"CF_STAND_IN_SLEEP_MS", nullptr);
    }

    test::WinTempDir dir_{"Jürgen dir"};
    std::string updater_, record_;
};

// The serial updater's parameters reach it exactly as built: the device prefix, the option
// tokens and both quoted paths with blanks and "ü", the folder's trailing backslash included.
TEST_F(WindowsLauncherTest, PassesTheParametersUnchangedAndMakesTheEvent) {
    ::SetEnvironmentVariableW(L"CF_STAND_IN_EXIT", L"7");
    const std::string params = "\\\\.\\COM12 FW NO PW NO \"" + dir_.path() +
                               "\\MASTER\\sim40718.sim\" \"" + dir_.path() + "\\bin\\\"";
    WindowsProcessLauncher launcher(WaitLimits{5000ms, 10ms});
    LaunchResult r = launcher.Start_Program(updater_, params, 0);
    ASSERT_EQ(r.outcome, LaunchResult::Outcome::Ended) << r.reason;
    EXPECT_EQ(r.exitCode, 7);
    const std::string rec = readAll(record_);
    const std::string line = rec.substr(0, rec.find('\n'));
    EXPECT_NE(line.find("Ser_40718_Update.exe"), std::string::npos) << line;
    EXPECT_EQ(line.substr(line.size() - params.size()), params) << line;
    EXPECT_NE(rec.find("\nevent\n"), std::string::npos) << rec;
}

// Exit code 259 is the system's "still active": the wait lasts until the bound, and the program
// counts as left running until it has really ended.
TEST_F(WindowsLauncherTest, ExitCode259WaitsForTheBound) {
    ::SetEnvironmentVariableW(L"CF_STAND_IN_EXIT", L"259");
    WindowsProcessLauncher launcher(WaitLimits{300ms, 10ms});
    const auto start = std::chrono::steady_clock::now();
    LaunchResult r = launcher.Start_Program(updater_, "10.0.0.7 2007 NO NO NO NO", 1);
    EXPECT_EQ(r.outcome, LaunchResult::Outcome::StillRunning) << r.reason;
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    EXPECT_GT(r.polls, 1);
    for (int i = 0; i < 500 && launcher.Left_Running() > 0; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(launcher.Left_Running(), 0);
}

TEST_F(WindowsLauncherTest, ProgramStillRunningAtTheBoundIsLeftRunning) {
    ::SetEnvironmentVariableW(L"CF_STAND_IN_SLEEP_MS", L"1500");
    WindowsProcessLauncher launcher(WaitLimits{200ms, 10ms});
    LaunchResult r = launcher.Start_Program(updater_, "", 0);
    EXPECT_EQ(r.outcome, LaunchResult::Outcome::StillRunning) << r.reason;
    EXPECT_EQ(launcher.Left_Running(), 1);
    for (int i = 0; i < 500 && launcher.Left_Running() > 0; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(launcher.Left_Running(), 0);
}

TEST_F(WindowsLauncherTest, MissingProgramIsNotStarted) {
    WindowsProcessLauncher launcher(WaitLimits{1000ms, 10ms});
    LaunchResult r = launcher.Start_Program(dir_ / "TCP_40718_Update.exe", "", 0);
    EXPECT_EQ(r.outcome, LaunchResult::Outcome::NotStarted);
    EXPECT_FALSE(r.reason.empty());
}

} // namespace
} // namespace cf::platform
