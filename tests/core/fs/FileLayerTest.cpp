// The file layer's contract, as every implementation of src/core/fs must keep it: replaces are
// whole, links are never written through or followed by a removal, files replaced together are
// finished after a cut, the lock says busy only when it is, and leftovers go with the next holder.

#include "support/TempDir.h"

#include "core/fs/AtomicFile.h"
#include "core/fs/ConfigLock.h"
#include "core/fs/Folders.h"
#include "core/fs/TempFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace cf {
namespace {

namespace fs = std::filesystem;

// A record's bytes, NULs included.
template <size_t N> std::string Record(const char (&bytes)[N]) {
    return std::string(bytes, N - 1);
}

std::vector<std::string> Temps(const std::string& root) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (Is_Temp_File_Name(e.path().filename().string()) ||
            e.path().filename() == kTogetherRecordFile)
            out.push_back(e.path().lexically_relative(root).string());
    return out;
}

TEST(TempNames, OnlyTheToolsOwnShapes) {
    const std::pair<const char*, bool> cases[] = {
        {".RCobDef.xml.~cfAb12Cd", true},     {".bank.bin.~cf1234-abcdef", true},
        {"RCobDef.xml.~cfAb12Cd", false},     {".RCobDef.xml.~cfAb12C", false},
        {".RCobDef.xml.~cfAb12Cd-", false},   {".notes.~cf", false},
        {".RCobDef.xml.~cf12-ab_def", false}, {".~cfabcdef", false},
    };
    for (const auto& [name, temp] : cases)
        EXPECT_EQ(Is_Temp_File_Name(name), temp) << name;
}

TEST(AtomicReplace, WholeOrRefusedNeverThroughALink) {
    test::TempDir dir;
    const std::string path = dir / "f.xml";
    ASSERT_FALSE(Write_File_Atomic(path, "one"));
    ASSERT_FALSE(Write_File_Atomic(path, "two"));
    EXPECT_EQ(dir.read("f.xml"), "two");

    dir.write("target.xml", "kept");
    fs::create_symlink("target.xml", dir / "link.xml");
    fs::create_directory(dir / "folder.xml");
    fs::create_symlink("nowhere", dir / "broken.xml");
    const std::pair<const char*, const char*> refused[] = {
        {"link.xml", "is a symbolic link (to "},
        {"folder.xml", "is a folder, not a file"},
        {"broken.xml", "is a symbolic link to a file that does not exist"},
        {"missing/f.xml", "cannot create the file"},
    };
    for (const auto& [name, why] : refused) {
        const FileStatus err = Write_File_Atomic(dir / name, "new");
        ASSERT_TRUE(err) << name;
        EXPECT_EQ(err->path, dir / name);
        EXPECT_NE(err->message.find(why), std::string::npos) << err->message;
    }
    EXPECT_EQ(dir.read("target.xml"), "kept");
    EXPECT_TRUE(fs::is_symlink(dir / "link.xml"));
    // A path the user named follows the link: its target is replaced, the link stays.
    ASSERT_FALSE(Write_File_Atomic(dir / "link.xml", "through", Links::Follow));
    EXPECT_EQ(dir.read("target.xml"), "through");
    EXPECT_TRUE(fs::is_symlink(dir / "link.xml"));
    EXPECT_EQ(Temps(dir.path()), std::vector<std::string>{});
}

TEST(FilesTogether, AllOrNoneAndFinishedAfterACut) {
    test::TempDir dir;
    dir.write("a", "old a");
    dir.write("b", "old b");
    ASSERT_FALSE(Write_Files_Together(dir.path(), {{"a", "new a"}, {"b", "new b"}}));
    EXPECT_EQ(dir.read("a"), "new a");
    EXPECT_EQ(dir.read("b"), "new b");

    // One refused refuses both.
    fs::remove(dir / "b");
    fs::create_symlink("a", dir / "b");
    EXPECT_TRUE(Write_Files_Together(dir.path(), {{"a", "third a"}, {"b", "third b"}}));
    EXPECT_EQ(dir.read("a"), "new a");
    fs::remove(dir / "b");

    // Cut after the record and the first rename: the next one finishes the second.
    dir.write("a", "cut a");
    dir.write(".b.~cfQwErTy", "cut b");
    dir.write(kTogetherRecordFile, Record("a\0.a.~cfAsDfGh\0b\0.b.~cfQwErTy\0"));
    ASSERT_FALSE(Finish_Files_Together(dir.path()));
    EXPECT_EQ(dir.read("a"), "cut a");
    EXPECT_EQ(dir.read("b"), "cut b");
    // A record that is not the tool's names nothing: it goes, nothing is renamed.
    dir.write(".a.~cfZxCvBn", "stray");
    dir.write(kTogetherRecordFile, Record("a\0.b.~cfZxCvBn\0"));
    ASSERT_FALSE(Finish_Files_Together(dir.path()));
    EXPECT_EQ(dir.read("a"), "cut a");
    EXPECT_EQ(Temps(dir.path()), std::vector<std::string>{".a.~cfZxCvBn"});
}

TEST(Lock, BusyOnlyWhenHeldAndLeftoversGoWithTheNextHolder) {
    test::TempDir dir;
    {
        ConfigurationLock held, other;
        ASSERT_FALSE(held.Acquire(dir.path()));
        const FileStatus busy = other.Acquire(dir.path(), 0);
        ASSERT_TRUE(busy);
        EXPECT_TRUE(busy->busy);
    }
    ConfigurationLock gone;
    const FileStatus err = gone.Acquire(dir / "missing", 0);
    ASSERT_TRUE(err);
    EXPECT_FALSE(err->busy);

    // What killed runs left: a cut pair is finished first, then temporary names go, in the
    // folder and the folders directly in it; other names stay.
    fs::create_directories(dir / "bin");
    fs::create_directories(dir / "history/.2027-01-01_00-00-00.~cfAAAAAA");
    dir.write("history/.2027-01-01_00-00-00.~cfAAAAAA/bank.bin", "half an entry");
    dir.write(".RCobDef.xml.~cfBBBBBB", "killed import");
    dir.write("bin/.bank2.bin.~cfCCCCCC", "new bank2");
    dir.write("bin/.bank.bin.~cfDDDDDD", "a dead run's");
    dir.write(std::string("bin/") + kTogetherRecordFile,
              Record("bank2.bin\0.bank2.bin.~cfCCCCCC\0"));
    dir.write("bin/notes.txt", "the user's");
    ConfigurationLock next;
    ASSERT_FALSE(next.Acquire(dir.path()));
    EXPECT_EQ(dir.read("bin/bank2.bin"), "new bank2");
    EXPECT_EQ(dir.read("bin/notes.txt"), "the user's");
    EXPECT_EQ(Temps(dir.path()), std::vector<std::string>{});
}

TEST(TempFolders, OneItsMakerHoldsIsNotStale) {
    test::TempDir dir;
    std::string work;
    {
        ConfigurationLock hold;
        ASSERT_FALSE(Create_Temp_Folder(dir.path(), "conf", work, &hold));
        dir.write(fs::path(work).filename().string() + "/RCobDef.xml", "being made");
        Remove_Stale_Temps(dir.path(), kStaleTempSeconds);
        EXPECT_TRUE(fs::exists(work + "/RCobDef.xml"));
    }
    Remove_Stale_Temps(dir.path(), kStaleTempSeconds); // its maker is gone
    EXPECT_FALSE(fs::exists(work));
}

TEST(Folders, RenamesAndRemovalsNeverFollowALink) {
    test::TempDir dir, outside;
    outside.write("keep.txt", "outside");
    fs::create_directories(dir / "tree/sub");
    dir.write("tree/sub/f", "x");
    fs::create_directory_symlink(outside.path(), dir / "tree/sub/out");
    fs::create_symlink(outside / "keep.txt", dir / "tree/file-link");
    ASSERT_FALSE(Remove_Tree(dir / "tree"));
    EXPECT_EQ(Kind_Of(dir / "tree"), PathKind::Missing);
    EXPECT_EQ(outside.read("keep.txt"), "outside");

    fs::create_directory(dir / "a");
    fs::create_directory(dir / "b");
    EXPECT_EQ(Rename_No_Replace(dir / "a", dir / "b"), EEXIST);
    EXPECT_EQ(Rename_Replace(dir / "a", dir / "b"), 0); // over an empty folder
    dir.write("b/f", "x");
    fs::create_directory(dir / "c");
    const int notEmpty = Rename_Replace(dir / "c", dir / "b");
    EXPECT_TRUE(notEmpty == ENOTEMPTY || notEmpty == EEXIST) << notEmpty;
    EXPECT_EQ(dir.read("b/f"), "x");
}

} // namespace
} // namespace cf
