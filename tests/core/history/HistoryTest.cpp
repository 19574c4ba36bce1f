// The record of the image pairs written into a configuration's bin folder.

#include "core/history/History.h"
#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "support/HistoryFixture.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace cf::test {
namespace {

using namespace cf::history;

// Update Device: the files read once, built, written with the record.
RecordOutcome Write_In(const std::string& d, const Config& c) {
    c.writeTo(d);
    const std::string parGen = Join_Path(d, "ParGen.xml"), rCobDef = Join_Path(d, "RCobDef.xml");
    // One snapshot feeds both the build and the record, so the files kept in an entry are the ones
    // its images were built from.
    ConfigSnapshot files;
    EXPECT_FALSE(Read_Config_Snapshot(parGen, rCobDef, files));
    image::Images images;
    EXPECT_FALSE(Build_Snapshot(files, parGen, rCobDef, images));
    RecordOutcome out;
    // The returned error concerns the write as a whole. Trouble with the history alone comes back
    // in out.historyError, so it passes this check and is left to the caller.
    EXPECT_FALSE(Write_Images_And_Record(d, images, files, "Update Device", out));
    return out;
}

class HistoryTest : public ::testing::Test {
protected:
    // Write_In does not make the bin folder itself, so it has to be there before the first write.
    void SetUp() override { std::filesystem::create_directory(dir / "bin"); }

    RecordOutcome Write(const Config& c) { return Write_In(dir.path(), c); }
    // The entries come oldest first, so the back of the list is the latest write.
    std::vector<HistoryEntry> Entries() {
        std::vector<HistoryEntry> e;
        EXPECT_FALSE(Read_History(dir.path(), e));
        return e;
    }
    // Configurations that differ only in the port. Different ports give different pairs, and so
    // separate entries; the same port gives the same pair again.
    static Config WithPort(int port) {
        Config c = Three_Rows();
        c.settings->PORT = std::to_string(port);
        return c;
    }

    TempDir dir;
};

TEST_F(HistoryTest, KeepsEachNewPairWithItsFilesAndNotTheSamePairTwice) {
    const Config a = Three_Rows();
    RecordOutcome first = Write(a);
    ASSERT_FALSE(first.historyError);
    auto entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(first.entry, entries[0].folder);
    EXPECT_EQ(entries[0].by, "Update Device");
    EXPECT_EQ(dir.read("history/" + entries[0].folder + "/bank2.bin"), dir.read("bin/bank2.bin"));
    EXPECT_EQ(dir.read("history/" + entries[0].folder + "/bank.bin"), dir.read("bin/bank.bin"));
    EXPECT_EQ(dir.read("history/" + entries[0].folder + "/RCobDef.xml"), *a.rCobDefBytes());
    EXPECT_EQ(dir.read("history/" + entries[0].folder + "/ParGen.xml"), *a.parGenBytes());

    // The same images again, even from other files (a mnemonic only): not kept twice.
    Config renamed = a;
    (*renamed.rows)[0].Mnemonic = "other";
    // The outcome names the entry already there, so a caller gets a valid folder even when nothing
    // new was kept.
    EXPECT_EQ(Write(renamed).entry, first.entry);
    EXPECT_EQ(Entries().size(), 1u);

    // Another pair: a second entry, the newest last.
    const RecordOutcome second = Write(WithPort(1));
    entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].folder, second.entry);
    EXPECT_NE(second.entry, first.entry);
}

// An entry holds copies of its files, never hard links to bin's files or to the entry before
// (each file has a link count of 1): changing bin or the entry before never changes it.
TEST_F(HistoryTest, AnEntryKeepsCopiesOfItsFiles) {
    namespace fs = std::filesystem;
    auto links = [&](const std::string& rel) {
        struct stat st {};
        EXPECT_EQ(::lstat((dir / rel).c_str(), &st), 0) << rel;
        return st.st_nlink;
    };
    const Config a = Three_Rows();
    Config b = a;
    (*b.rows)[0].ID_DEV = "9";    // another table, the same settings
    const Config c = WithPort(3); // other settings too
    const std::string ea = "history/" + Write(a).entry, eb = "history/" + Write(b).entry;
    const image::Images pairB = Build(b);
    for (const char* f : {"/bank.bin", "/bank2.bin", "/ParGen.xml", "/RCobDef.xml"}) {
        EXPECT_EQ(links(eb + f), 1u) << f;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / (eb + f)))) << f;
    }
    const std::string ec = "history/" + Write(c).entry;
    EXPECT_EQ(dir.read(eb + "/bank.bin"), pairB.bank);
    EXPECT_EQ(dir.read(eb + "/bank2.bin"), pairB.bank2);
    EXPECT_EQ(dir.read(eb + "/ParGen.xml"), *a.parGenBytes());
    EXPECT_EQ(dir.read(ea + "/ParGen.xml"), *a.parGenBytes());
    EXPECT_EQ(dir.read(ec + "/ParGen.xml"), *c.parGenBytes());
    EXPECT_EQ(dir.read("bin/bank2.bin"), Build(c).bank2);
}

TEST_F(HistoryTest, KeepsThePairBinHeldBeforeWhenTheRecordDidNotKnowIt) {
    const image::Images old = Build(WithPort(7));
    // Writes the images without going through the record, so bin holds a pair that the history has
    // no entry for.
    ASSERT_FALSE(image::Write_Images(dir.path(), old));
    Write(Three_Rows());
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    // The pair from bin is kept first, ahead of the new one that replaces it. It has no
    // ParGen.xml, because the record was never given the files it was built from.
    EXPECT_EQ(entries[0].by, "found in bin");
    EXPECT_EQ(dir.read("history/" + entries[0].folder + "/bank2.bin"), old.bank2);
    EXPECT_FALSE(File_Exists(dir / ("history/" + entries[0].folder + "/ParGen.xml")));
}

TEST_F(HistoryTest, KeepsTheLatestFiftyButNeverThePairLastWrittenToTheDevice) {
    const RecordOutcome device = Write(WithPort(0));
    ASSERT_FALSE(
        Record_Update(dir.path(), device.entry,
                      {Now_Text(), "TCP_40718_Update.exe", "NO NO PW NO", "exit status 0", 0}));
    const RecordOutcome second = Write(WithPort(1));
    for (int port = 2; port < 60; ++port)
        ASSERT_FALSE(Write(WithPort(port)).historyError);
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), kHistoryLimit);
    EXPECT_EQ(entries.front().folder, device.entry);
    EXPECT_EQ(entries.back().folder, Write(WithPort(59)).entry);
    // The oldest others went, folders and all; the folder holds exactly the entries. (A later
    // entry written in the same second may take the freed name again.)
    const bool reused = std::any_of(entries.begin(), entries.end(), [&](const HistoryEntry& e) {
        return e.folder == second.entry;
    });
    EXPECT_EQ(Folder_Exists(dir / ("history/" + second.entry)), reused);
    size_t folders = 0;
    for (const auto& f : std::filesystem::directory_iterator(dir / "history"))
        folders += f.is_directory();
    EXPECT_EQ(folders, kHistoryLimit);

    image::Images last;
    ASSERT_TRUE(Last_Device_Pair(dir.path(), last));
    EXPECT_EQ(last.bank2, Build(WithPort(0)).bank2);
}

TEST_F(HistoryTest, TheDeviceGotOnlyWhatAnUpdaterWroteAndEndedWell) {
    const RecordOutcome a = Write(Three_Rows());
    image::Images last;
    EXPECT_FALSE(Last_Device_Pair(dir.path(), last));
    struct Run {
        const char* options;
        std::optional<int> exit;
        bool written;
    } runs[] = {{"FW FR NO PR", 0, false},            // firmware only
                {"FW FR PW PR", 1, false},            // failed
                {"NO NO PW NO", std::nullopt, false}, // not started
                {"NO NO PW NO", 0, true}};
    for (const Run& r : runs) {
        ASSERT_FALSE(Record_Update(dir.path(), a.entry,
                                   {Now_Text(), "Ser_40718_Update.exe", r.options, "", r.exit}));
        EXPECT_EQ(Last_Device_Pair(dir.path(), last), r.written) << r.options;
    }
    const auto entries = Entries();
    ASSERT_EQ(entries.at(0).updates.size(), 4u);
    EXPECT_EQ(entries[0].updates[3].updater, "Ser_40718_Update.exe");
    EXPECT_EQ(entries[0].updates[3].exitStatus, 0);
    EXPECT_FALSE(entries[0].updates[2].exitStatus);
}

// The bound removes only the files the record wrote into its own folders: an entry that is a
// link to another configuration, or a file of an entry that is a link, takes nothing with it.
TEST_F(HistoryTest, TheBoundNeverRemovesThroughALink) {
    TempDir other;
    const Config elsewhere = Three_Rows();
    elsewhere.writeTo(other.path());
    other.write("bank.bin", "another pair");
    const std::string oldest = Write(WithPort(0)).entry;
    const std::string second = Write(WithPort(1)).entry;
    for (int port = 2; port < int(kHistoryLimit); ++port)
        ASSERT_FALSE(Write(WithPort(port)).historyError);
    ASSERT_EQ(Entries().size(), kHistoryLimit);
    namespace fs = std::filesystem;
    fs::rename(dir / ("history/" + oldest), dir / "history/moved");
    fs::create_symlink(other.path(), dir / ("history/" + oldest));
    fs::remove(dir / ("history/" + second + "/ParGen.xml"));
    fs::create_symlink(other / "ParGen.xml", dir / ("history/" + second + "/ParGen.xml"));

    ASSERT_FALSE(Write(WithPort(100)).historyError);
    ASSERT_FALSE(Write(WithPort(101)).historyError);
    const auto entries = Entries();
    EXPECT_EQ(entries.size(), kHistoryLimit);
    // The two went (a name may be given again to a new entry made in the same second).
    for (const HistoryEntry& e : entries) {
        EXPECT_FALSE(fs::is_symlink(dir / ("history/" + e.folder))) << e.folder;
        EXPECT_FALSE(fs::is_symlink(dir / ("history/" + e.folder + "/ParGen.xml"))) << e.folder;
    }
    EXPECT_EQ(other.read("ParGen.xml"), *elsewhere.parGenBytes());
    EXPECT_EQ(other.read("RCobDef.xml"), *elsewhere.rCobDefBytes());
    EXPECT_EQ(other.read("bank.bin"), "another pair");
    EXPECT_TRUE(fs::exists(dir / "history/moved/bank2.bin"));
}

// A history that cannot be written is reported, and the images are written all the same.
TEST(History, AnUnwritableHistoryNeverStopsTheWrite) {
    struct Fault {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*make)(const TempDir&);
    } faults[] = {
        {"history is a file", [](const TempDir& d) { d.write("history", "not a folder"); }},
        {"index not well-formed",
         [](const TempDir& d) {
             std::filesystem::create_directory(d / "history");
             d.write("history/index.xml", "<History><entry");
         }},
    };
    for (const Fault& f : faults) {
        // A new folder for each fault, so that one broken history does not carry over into the
        // next case.
        TempDir d;
        std::filesystem::create_directory(d / "bin");
        f.make(d);
        const Config c = Three_Rows();
        const RecordOutcome out = Write_In(d.path(), c);
        // Write_In has already checked that the write itself returned no error. The fault shows
        // only here, with an empty entry name because nothing was recorded.
        EXPECT_TRUE(out.historyError) << f.name;
        EXPECT_TRUE(out.entry.empty()) << f.name;
        EXPECT_EQ(d.read("bin/bank2.bin"), Build(c).bank2) << f.name;
    }
}

} // namespace
} // namespace cf::test
