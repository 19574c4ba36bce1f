// When one commit of the file system may stand for a flush per file: only on the local file
// systems whose commit covers every file, and only when the system says how little else waits.

#include "support/TempDir.h"

#include "core/workspace/FileBatch.h"
#include "core/workspace/FileReader.h"
#include "core/workspace/FileSystemCommit.h"

#include <gtest/gtest.h>
#include <string>

namespace cf {
namespace {

TEST(FileSystemCommit, PendingWritesAreDirtyAndWritebackAdded) {
    const struct {
        const char* meminfo;
        long kb;
    } cases[] = {
        {"MemTotal:       24678064 kB\nDirty:              3216 kB\nWriteback:           92 kB\n",
         3308},
        {"Dirty: 0 kB\nWriteback: 0 kB\n", 0},                 // the first line
        {"MemTotal: 1 kB\nDirty:  12 kB\n", -1},               // no Writeback
        {"MemTotal: 1 kB\nWritebackTmp: 5 kB\nDirty: 1 kB\n", -1}, // only a longer key
        {"Dirty: lots\nWriteback: 0 kB\n", -1},
        {"Dirty: -4 kB\nWriteback: 0 kB\n", -1},
        {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pending_Writes_Kb(c.meminfo), c.kb) << c.meminfo;
}

TEST(FileSystemCommit, OnlyLocalFileSystemsThatCommitEveryFile) {
    EXPECT_TRUE(Commits_Every_File(0xEF53));     // ext4
    EXPECT_TRUE(Commits_Every_File(0x58465342)); // XFS
    EXPECT_TRUE(Commits_Every_File(0x9123683E)); // Btrfs
    EXPECT_FALSE(Commits_Every_File(0x6969));     // NFS
    EXPECT_FALSE(Commits_Every_File(0x65735546)); // FUSE
    EXPECT_FALSE(Commits_Every_File(0xFF534D42)); // CIFS
    EXPECT_FALSE(Commits_Every_File(0x794C7630)); // overlay
}

// Whether the batches were committed together or flushed one by one, they end with every file
// whole and closed, and nothing is flushed twice.
TEST(FileSystemCommit, BatchesEndTheSameCommittedOrNot) {
    test::TempDir dir;
    FileBatch a, b;
    ASSERT_FALSE(a.Create(dir / "a", "first"));
    ASSERT_FALSE(b.Create(dir / "b", "second"));
    FileBatch::Commit_Together({&a, &b}, dir.path()); // either way
    EXPECT_FALSE(a.Flush());
    EXPECT_FALSE(b.Flush());
    std::string bytes;
    ASSERT_FALSE(Read_File(dir / "a", bytes));
    EXPECT_EQ(bytes, "first");
    ASSERT_FALSE(Read_File(dir / "b", bytes));
    EXPECT_EQ(bytes, "second");
    FileBatch empty;
    EXPECT_FALSE(FileBatch::Commit_Together({&empty}, dir.path())); // nothing to commit
}

} // namespace
} // namespace cf
