// The columns of the configuration list, for configurations with and without files and history.

#include "support/HistoryFixture.h"
#include "support/TempDir.h"

#include "core/configs/ConfigurationList.h"
#include "core/fs/AtomicFile.h"
#include "core/fs/FilePaths.h"
#include "core/history/History.h"
#include "core/workspace/Workspace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

namespace cf {

using test::TempDir;

namespace {

// Gives a file a fixed access and modification time in seconds since the epoch. A failed ASSERT
// here leaves this helper but not the calling test.
void Set_Mtime(const std::string& path, int64_t t) {
    utimbuf times{static_cast<time_t>(t), static_cast<time_t>(t)};
    ASSERT_EQ(::utime(path.c_str(), &times), 0) << path;
}

} // namespace

// Builds four folders in different states, then reads them back through a single
// List_Configurations call.
TEST(ConfigurationList, ColumnsWithAndWithoutFilesAndHistory) {
    TempDir dir;
    AppState st;
    Init_Workspace(st, dir / "exe");
    for (const char* n : {"empty", "Full", "rows only", "broken"})
        ASSERT_FALSE(Create_Configuration(st, n));
    const std::string full = Join_Path(st.ProjectsDir, "Full");
    test::Config c = test::Three_Rows();
    c.settings->Device_Type = 1;
    c.writeTo(full);
    // Set after writeTo, since writing the files gives them the current time.
    Set_Mtime(Join_Path(full, "ParGen.xml"), 1700000000);
    Set_Mtime(Join_Path(full, "RCobDef.xml"), 1800000000);
    history::ConfigSnapshot files{c.parGenBytes(), c.rCobDefBytes()};
    history::RecordOutcome out;
    ASSERT_FALSE(
        history::Write_Images_And_Record(full, test::Build(c), files, "Update Device", out));
    // Two updates go to the same history entry, a failed one and a later successful one, so the
    // list has to pick the later.
    ASSERT_FALSE(history::Record_Update(
        full, out.entry,
        {"2026-01-02 03:04:05", "TCP_40718_Update.exe", "FW FR PW PR", "exit status 1", 1}));
    ASSERT_FALSE(history::Record_Update(
        full, out.entry,
        {"2026-01-02 04:00:00", "TCP_40718_Update.exe", "FW FR PW PR", "exit status 0", 0}));
    const std::string rowsOnly = Join_Path(st.ProjectsDir, "rows only");
    test::Config r;
    // Without settings no ParGen.xml is expected, which leaves RCobDef.xml as the one source for
    // this folder's columns.
    r.settings.reset();
    r.rows = {test::Entry("127250"), test::Entry("0x1F805", "3", "N", "Y", "1", "43")};
    r.writeTo(rowsOnly);
    Set_Mtime(Join_Path(rowsOnly, "RCobDef.xml"), 1600000000);
    // Cut off inside a tag, so the file exists but cannot be parsed.
    Write_File_Atomic(Join_Path(st.ProjectsDir, "broken/RCobDef.xml"), "<COBID><row");

    const std::vector<ConfigurationInfo> list = List_Configurations(st.ProjectsDir);
    // Stops the test before the fixed indexes below could run past the end.
    ASSERT_EQ(list.size(), 4u);
    // Listed as the Open dialog lists them: by name, letter case ignored.
    EXPECT_EQ(list[0].name, "broken");
    EXPECT_EQ(list[1].name, "empty");
    EXPECT_EQ(list[2].name, "Full");
    EXPECT_EQ(list[3].name, "rows only");

    const ConfigurationInfo& e = list[1];
    // Empty, not zero: there is no file whose time could be shown.
    EXPECT_FALSE(e.lastChanged);
    EXPECT_FALSE(e.hasParGen);
    EXPECT_EQ(e.deviceType, 0);
    EXPECT_EQ(e.rows, 0);
    EXPECT_EQ(e.bufferBytes, 0);
    EXPECT_EQ(e.lastUpdateAt, "");
    EXPECT_TRUE(e.problems.empty());

    const ConfigurationInfo& f = list[2];
    EXPECT_EQ(f.lastChanged, 1800000000); // the newer of the two files
    EXPECT_TRUE(f.hasParGen);
    EXPECT_EQ(f.deviceType, 1);
    EXPECT_EQ(f.rows, 3);
    // The sum of the rows' byte counts, 59 in total.
    EXPECT_EQ(f.bufferBytes, 8 + 43 + 8);
    EXPECT_EQ(f.lastUpdateAt, "2026-01-02 04:00:00");
    EXPECT_EQ(f.lastUpdateResult, "exit status 0");

    const ConfigurationInfo& o = list[3];
    EXPECT_EQ(o.lastChanged, 1600000000);
    EXPECT_FALSE(o.hasParGen);
    EXPECT_EQ(o.rows, 2);
    EXPECT_EQ(o.bufferBytes, 8 + 43);

    // An unreadable file does not drop the folder from the list; it stays, with a problem that
    // names the file.
    ASSERT_EQ(list[0].problems.size(), 1u);
    EXPECT_NE(list[0].problems[0].find("RCobDef.xml"), std::string::npos);
    // Checks the length alone, as the text itself depends on the time zone; a date and time like
    // 2026-01-02 04:00:00 has 19 characters.
    EXPECT_EQ(Local_Time_Text(0).size(), 19u);
}

} // namespace cf
