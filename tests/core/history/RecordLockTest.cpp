// The note of an updater run in the record is read and written under one hold of the
// configuration's lock, like every other writer of the record.

#include "core/history/History.h"
#include "support/HistoryFixture.h"
#include "support/LockedWriter.h"
#include "support/TempDir.h"

#include <filesystem>

namespace cf::test {
namespace {

using namespace cf::history;

// Another writer holds the lock, having read the index, and rewrites it as it read it: the run
// noted meanwhile waits for it and is kept.
TEST(RecordUpdateLock, WaitsForTheWriterHoldingTheLockAndKeepsTheRun) {
    TempDir dir;
    std::filesystem::create_directory(dir / "bin");
    const Config c = Three_Rows();
    c.writeTo(dir.path());
    ConfigSnapshot files{c.parGenBytes(), c.rCobDefBytes()};
    RecordOutcome written;
    ASSERT_FALSE(Write_Images_And_Record(dir.path(), Build(c), files, "Update Device", written));
    ASSERT_FALSE(written.historyError);
    const std::string index = dir.read("history/index.xml");

    const pid_t writer = Start_Locked_Writer(dir.path(), dir / "history/index.xml", index, 300);
    ASSERT_GT(writer, 0);
    ASSERT_FALSE(
        Record_Update(dir.path(), written.entry,
                      {Now_Text(), "TCP_40718_Update.exe", "FW FR PW PR", "exit status 0", 0}));
    EXPECT_TRUE(Wait_Locked_Writer(writer));

    std::vector<HistoryEntry> entries;
    ASSERT_FALSE(Read_History(dir.path(), entries));
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_EQ(entries[0].updates.size(), 1u);
    EXPECT_EQ(entries[0].updates[0].updater, "TCP_40718_Update.exe");
}

} // namespace
} // namespace cf::test
