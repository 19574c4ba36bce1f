// The three XML files under file-system faults: a write that the folder or the disk refuses
// returns an error naming the file and the reason, and leaves every file as it was; ten
// megabytes of junk in place of a file are reported (or read as the defaults where that is the
// rule) and the junk itself is left alone.

#include "support/FaultFs.h"
#include "support/TempDir.h"

#include "core/workspace/ParGenFile.h"
#include "core/workspace/RCobDefFile.h"
#include "core/workspace/SettingsFile.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace cf {
namespace {

namespace fs = std::filesystem;
using test::Changes;
using test::Take_Snapshot;

// Contents larger than one page each, so that a disk with a page left refuses them part-way.
ParGenSettings Big_ParGen() {
    ParGenSettings s;
    s.Device_Type = 1;
    s.GAT[0] = std::string(6000, '7'); // not checked while the gateway is off: stored as typed
    return s;
}

std::vector<ReceiveEntry> Big_Table() {
    std::vector<ReceiveEntry> rows;
    for (int i = 0; i < 250; ++i)
        rows.push_back(ReceiveEntry{std::to_string(0x1F000 + i), "0", "N", "Y", "1", "8", "N", "N",
                                    "1000", "row <" + std::to_string(i) + "> & \"more\""});
    return rows;
}

AppState Big_Settings(const std::string& appDir) {
    AppState st;
    st.AppDir = appDir;
    st.ProjectName = "Boat";
    st.LastIpAddress = std::string(6000, '1');
    st.LanguageName = "Deutsch";
    st.InternetEnabled = true;
    return st;
}

struct FileWriter {
    const char* file;
    std::function<FileStatus(const std::string& folder)> write;
    std::function<std::string()> bytes; // what a successful write leaves in the file
};

const std::vector<FileWriter>& Writers() {
    static const std::vector<FileWriter> w{
        {"ParGen.xml",
         [](const std::string& f) { return Write_ParGen(Big_ParGen(), f + "/ParGen.xml"); },
         [] { return ParGen_Bytes(Big_ParGen()); }},
        {"RCobDef.xml",
         [](const std::string& f) { return Write_RCobDef(Big_Table(), f + "/RCobDef.xml"); },
         [] { return RCobDef_Bytes(Big_Table()); }},
        {"Quillmarch.xml", [](const std::string& f) { return Save_Setting(Big_Settings(f)); },
         [] { return Settings_Bytes(Big_Settings("")); }},
    };
    return w;
}

// A folder as the tool leaves it after some work: the three files of an earlier save.
void Fill_Folder(const std::string& folder) {
    fs::create_directories(folder + "/bin");
    ParGenSettings old;
    old.PORT = "502";
    ASSERT_FALSE(Write_ParGen(old, folder + "/ParGen.xml"));
    ASSERT_FALSE(
        Write_RCobDef({ReceiveEntry{"0x1F805", "3", "N", "Y", "1", "43", "N", "N", "1000", "GNSS"}},
                      folder + "/RCobDef.xml"));
    AppState st;
    st.AppDir = folder;
    st.LanguageName = "English";
    ASSERT_FALSE(Save_Setting(st));
}

// The configuration folder has become read-only (a write-protected stick, a share mounted
// read-only): every write is refused, the old files stay, and nothing is left behind.
TEST(FileFault, ReadOnlyFolderRefusesEveryWriteAndKeepsTheFiles) {
    test::TempDir dir;
    const std::string folder = dir / "Boat";
    Fill_Folder(folder);
    const auto before = Take_Snapshot(dir.path());
    {
        test::ReadOnlyFolder readOnly(folder);
        if (!readOnly.unavailable().empty()) GTEST_SKIP() << readOnly.unavailable();
        for (const FileWriter& w : Writers()) {
            SCOPED_TRACE(w.file);
            FileStatus err = w.write(folder);
            ASSERT_TRUE(err);
            EXPECT_EQ(err->path, folder + "/" + w.file);
            // The reason is the system's: read-only file system, or permission denied.
            EXPECT_NE(err->Describe().find("cannot create the file"), std::string::npos)
                << err->Describe();
        }
        EXPECT_EQ(Changes(before, Take_Snapshot(dir.path())), std::vector<std::string>{});
    }
    // Writable again: the same writes go through.
    for (const FileWriter& w : Writers()) {
        ASSERT_FALSE(w.write(folder)) << w.file;
        EXPECT_EQ(dir.read(std::string("Boat/") + w.file), w.bytes()) << w.file;
    }
}

// The disk refuses the write: with no room at all the new file cannot be started; with one page
// left it is refused part-way. Either way the old file is whole, the part written is gone and
// the room it took is free again.
TEST(FileFault, FullDiskRefusesTheWriteAndKeepsTheFiles) {
    for (size_t pagesLeft : {size_t{0}, size_t{1}}) {
        SCOPED_TRACE(pagesLeft);
        test::TempDir dir;
        const std::string mountPoint = dir / "disk";
        fs::create_directory(mountPoint);
        test::SmallFileSystem disk(mountPoint, 256);
        if (!disk.unavailable().empty()) GTEST_SKIP() << disk.unavailable();
        const std::string folder = mountPoint + "/Boat";
        Fill_Folder(folder);
        ASSERT_TRUE(disk.Fill(pagesLeft));
        const auto before = Take_Snapshot(mountPoint);

        for (const FileWriter& w : Writers()) {
            SCOPED_TRACE(w.file);
            ASSERT_GT(w.bytes().size(), pagesLeft * test::SmallFileSystem::Page());
            FileStatus err = w.write(folder);
            ASSERT_TRUE(err);
            EXPECT_EQ(err->path, folder + "/" + w.file);
            EXPECT_NE(err->Describe().find(std::strerror(ENOSPC)), std::string::npos)
                << err->Describe();
            EXPECT_EQ(disk.Free_Bytes(), pagesLeft * test::SmallFileSystem::Page());
        }
        EXPECT_EQ(Changes(before, Take_Snapshot(mountPoint)), std::vector<std::string>{});

        // Room again: the writes go through.
        fs::remove(mountPoint + "/" + test::SmallFileSystem::kFillerName);
        for (const FileWriter& w : Writers()) {
            ASSERT_FALSE(w.write(folder)) << w.file;
            EXPECT_EQ(dir.read(std::string("disk/Boat/") + w.file), w.bytes()) << w.file;
        }
    }
}

// The configuration folder was deleted while it was active: a write fails, and the folder is
// not brought back behind the user's back.
TEST(FileFault, DeletedFolderIsNotRecreated) {
    test::TempDir dir;
    const std::string folder = dir / "PROJECTS/Boat";
    Fill_Folder(folder);
    fs::create_directories(dir / "PROJECTS/Other");
    dir.write("PROJECTS/Other/ParGen.xml", "<GeneralParameter/>");
    fs::remove_all(folder);
    const auto before = Take_Snapshot(dir.path());
    for (const FileWriter& w : Writers()) {
        SCOPED_TRACE(w.file);
        FileStatus err = w.write(folder);
        ASSERT_TRUE(err);
        EXPECT_EQ(err->path, folder + "/" + w.file);
        EXPECT_NE(err->Describe().find(std::strerror(ENOENT)), std::string::npos)
            << err->Describe();
    }
    EXPECT_EQ(Changes(before, Take_Snapshot(dir.path())), std::vector<std::string>{});
}

// ---- Ten megabytes of junk in place of each file

class JunkFile : public ::testing::TestWithParam<test::Junk> {
protected:
    void SetUp() override { junk = test::Make_Junk(GetParam()); }
    bool Malformed() const { return GetParam() != test::Junk::DeepWellFormed; }

    test::TempDir dir;
    std::string junk;
};

TEST_P(JunkFile, ParGenIsReportedOrDefaultedAndLeftAlone) {
    const std::string path = dir.write("ParGen.xml", junk);
    ParGenSettings s = Big_ParGen();
    FileStatus err = Read_ParGen(path, s);
    FileStatus typeErr;
    EXPECT_EQ(Read_Device_Type(path, &typeErr), 0);
    if (Malformed()) {
        ASSERT_TRUE(err);
        EXPECT_EQ(err->path, path);
        EXPECT_TRUE(typeErr);
    } else {
        // Well-formed, but its first node is no settings element: every value is defaulted.
        EXPECT_FALSE(err) << err->Describe();
        EXPECT_FALSE(typeErr);
    }
    EXPECT_EQ(s, ParGenSettings{}); // nothing of the junk is taken
    EXPECT_TRUE(dir.read("ParGen.xml") == junk);
}

TEST_P(JunkFile, RCobDefIsReportedAndLeftAlone) {
    const std::string path = dir.write("RCobDef.xml", junk);
    ReceiveTableRead r = Read_RCobDef(path);
    // Not well-formed, or a row that is not one (an element without the required attributes).
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->path, path);
    EXPECT_TRUE(r.rows.empty());
    EXPECT_TRUE(dir.read("RCobDef.xml") == junk);
}

TEST_P(JunkFile, SettingsGiveTheDefaultsAndAreLeftAlone) {
    const std::string path = dir.write("Quillmarch.xml", junk);
    AppState st = Big_Settings(dir.path());
    FileStatus err = Load_Setting(st);
    EXPECT_EQ(err.has_value(), Malformed());
    EXPECT_EQ(st.ProjectName, "");
    EXPECT_EQ(st.LastIpAddress, kDefaultIpAddress);
    EXPECT_EQ(st.LanguageName, kDefaultLanguage);
    EXPECT_FALSE(st.InternetEnabled);
    EXPECT_TRUE(dir.read("Quillmarch.xml") == junk);
}

INSTANTIATE_TEST_SUITE_P(TenMegabytes, JunkFile,
                         ::testing::Values(test::Junk::Binary, test::Junk::Unclosed,
                                           test::Junk::DeepWellFormed),
                         [](const auto& info) { return test::Junk_Name(info.param); });

} // namespace
} // namespace cf
