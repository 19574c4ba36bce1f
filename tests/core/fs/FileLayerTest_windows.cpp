// The Windows file layer against the faults Windows has: a configuration another process holds,
// a read-only file, a file another program holds open, names with non-ASCII letters and blanks.
#include "core/fs/AtomicFile.h"
#include "core/fs/ConfigLock.h"
#include "core/fs/FileKind.h"
#include "core/fs/FileReader.h"
#include "core/fs/Folders.h"
#include "core/fs/Wide_windows.h"
#include "platform/windows/WinTempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <windows.h>

namespace cf {
namespace {

using namespace std::chrono_literals;

// Another process holding `target` (mode "lock" or "open") until it is destroyed or `ms` pass.
class Holder {
public:
    Holder(const char* mode, const std::string& target, const std::string& ready, int ms) {
        std::wstring cmd = L"\"" + To_Wide(test::besideThisProgram("cf_fs_holder.exe")) + L"\" " +
                           To_Wide(mode) + L" \"" + To_Wide(target) + L"\" \"" + To_Wide(ready) +
                           L"\" " + std::to_wstring(ms);
        STARTUPINFOW si{};
        si.cb = sizeof si;
        if (!::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &si, &pi_))
            return;
        for (int i = 0; i < 1000 && !File_Exists(ready); ++i)
            std::this_thread::sleep_for(10ms);
        started_ = File_Exists(ready);
    }
    ~Holder() { End(); }
    void End() {
        if (!pi_.hProcess) return;
        ::TerminateProcess(pi_.hProcess, 0);
        ::WaitForSingleObject(pi_.hProcess, 5000);
        ::CloseHandle(pi_.hProcess);
        ::CloseHandle(pi_.hThread);
        pi_ = {};
    }
    bool started() const { return started_; }

private:
    PROCESS_INFORMATION pi_{};
    bool started_ = false;
};

std::string read(const std::string& path) {
    std::string out;
    EXPECT_FALSE(Read_File(path, out)) << path;
    return out;
}

// Nothing but the files the test made: no temporary file left behind.
std::vector<std::string> names(const std::string& folder) {
    std::vector<FolderEntry> entries;
    EXPECT_FALSE(List_Folder(folder, entries));
    std::vector<std::string> out;
    for (const auto& e : entries)
        out.push_back(e.name);
    std::sort(out.begin(), out.end());
    return out;
}

class FileLayerTest : public ::testing::Test {
protected:
    test::WinTempDir dir_{"Jürgen ü"};
};

TEST_F(FileLayerTest, ReplacesAFileWithNonAsciiNameWhole) {
    const std::string file = dir_ / "Schön.xml";
    ASSERT_FALSE(Write_File_Atomic(file, "first"));
    ASSERT_FALSE(Write_File_Atomic(file, "second, longer"));
    EXPECT_EQ(read(file), "second, longer");
    EXPECT_EQ(names(dir_.path()), std::vector<std::string>{"Schön.xml"});
    const std::string other = dir_ / "Zweite Datei.xml";
    ASSERT_FALSE(Write_File_Atomic(other, "other"));
    EXPECT_EQ(Rename_No_Replace(other, file), EEXIST);
    EXPECT_EQ(read(file), "second, longer");
}

TEST_F(FileLayerTest, ReadOnlyFileIsRefusedAndKept) {
    const std::string file = dir_ / "ParGen.xml";
    ASSERT_FALSE(Write_File_Atomic(file, "old"));
    ASSERT_TRUE(::SetFileAttributesW(To_Wide(file).c_str(), FILE_ATTRIBUTE_READONLY));
    FileStatus err = Write_File_Atomic(file, "new");
    ASSERT_TRUE(err);
    EXPECT_EQ(err->path, file);
    EXPECT_NE(err->message.find("read-only"), std::string::npos) << err->message;
    EXPECT_EQ(read(file), "old");
    EXPECT_EQ(names(dir_.path()), std::vector<std::string>{"ParGen.xml"});
    ::SetFileAttributesW(To_Wide(file).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The updater (or a virus scanner) has the image open: the replace is tried for a moment, then
// refused with the file named; nothing is lost, and once the file is free it goes through.
TEST_F(FileLayerTest, FileHeldOpenByAnotherProgramIsNamedAndKept) {
    const std::string file = dir_ / "bank.bin";
    ASSERT_FALSE(Write_File_Atomic(file, "old image"));
    {
        Holder holder("open", file, dir_ / "ready", 20000);
        ASSERT_TRUE(holder.started());
        FileStatus err = Write_File_Atomic(file, "new image");
        ASSERT_TRUE(err);
        EXPECT_EQ(err->path, file);
        EXPECT_NE(err->message.find("another program holds it open"), std::string::npos)
            << err->message;
        EXPECT_EQ(read(file), "old image");
    }
    EXPECT_FALSE(Write_File_Atomic(file, "new image"));
    EXPECT_EQ(read(file), "new image");
    EXPECT_EQ(names(dir_.path()), (std::vector<std::string>{"bank.bin", "ready"}));
}

// A second configurator or cf40718.exe on the same configuration is refused as busy, and its
// lock comes once the first one has ended.
TEST_F(FileLayerTest, ConfigurationLockedByAnotherProcessIsBusy) {
    const std::string conf = dir_ / "Boat ü";
    ASSERT_FALSE(Make_Folder(conf));
    {
        Holder holder("lock", conf, dir_ / "ready", 20000);
        ASSERT_TRUE(holder.started());
        ConfigurationLock lock;
        FileStatus err = lock.Acquire(conf, 200);
        ASSERT_TRUE(err);
        EXPECT_TRUE(err->busy) << err->message;
    }
    ConfigurationLock lock;
    EXPECT_FALSE(lock.Acquire(conf, 3000));
    // The folder itself stays as it was: an empty configuration folder stays empty.
    EXPECT_TRUE(names(conf).empty());
}

TEST_F(FileLayerTest, SecondLockInTheSameProcessIsBusyUntilTheFirstEnds) {
    const std::string conf = dir_ / "Boat";
    ASSERT_FALSE(Make_Folder(conf));
    ConfigurationLock first, second;
    ASSERT_FALSE(first.Acquire(conf, 0));
    FileStatus err = second.Acquire(conf, 50);
    ASSERT_TRUE(err);
    EXPECT_TRUE(err->busy);
    first.Release();
    EXPECT_FALSE(second.Acquire(conf, 1000));
}

} // namespace
} // namespace cf
