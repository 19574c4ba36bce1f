// What the editors rely on before they lose or overwrite something: the rows that saving leaves
// out, and whether a file changed on disk since it was shown.

#include "core/editors/FileFingerprint.h"
#include "core/editors/ReceiveTable.h"
#include "core/fs/AtomicFile.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace cf {
namespace {

// Saving stops at the first row with an empty PGN, so that row and the ones below it are lost if
// they hold data. With PGNs in rows 1 and 3, row 2 ends the table and 3 is reported; row 2 itself
// is not, having nothing to lose.
TEST(DroppedRows, RowsWithDataFromTheFirstEmptyPgnOn) {
    const struct {
        const char* what;
        std::vector<std::pair<std::pair<int, int>, const char*>> cells; // (row, column) = text
        std::vector<int> dropped;
    } cases[] = {
        {"empty table", {}, {}},
        {"rows in use only", {{{1, kColPGN}, "1"}, {{2, kColPGN}, "2"}}, {}},
        {"a row below an empty one", {{{1, kColPGN}, "1"}, {{3, kColPGN}, "3"}}, {3}},
        {"the empty PGN's own row with a mnemonic",
         {{{1, kColPGN}, "1"}, {{2, kColMnemonic}, "m"}, {{4, kColTime}, "0"}},
         {2, 4}},
        {"a PGN of blanks counts as empty",
         {{{1, kColPGN}, " \t"}, {{1, kColSourceAddress}, "3"}},
         {1}},
        {"blanks and boxes clicked clear are no data",
         {{{1, kColPGN}, "1"},
          {{2, kColMnemonic}, "  "},
          {{2, kColFastPacket}, "N"},
          {{3, kColCancelData}, ""}},
         {}},
        {"a ticked box is data", {{{250, kColOnRequest}, "Y"}}, {250}},
    };
    // A fresh table for each case, so no cells carry over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReceiveTable t;
        for (const auto& [at, text] : c.cells)
            t.Set_Cell(at.first, at.second, text);
        EXPECT_EQ(t.Dropped_Rows(), c.dropped);
    }
}

class Fingerprint : public ::testing::Test {
protected:
    // ASSERT_FALSE needs a function returning void, and on failure it leaves only Write, not the
    // test that called it.
    void Write(const std::string& bytes) { ASSERT_FALSE(Write_File_Atomic(path, bytes)); }

    test::TempDir tmp;
    // Members are initialized in the order declared: tmp must come before dir, and dir before
    // path.
    const std::string dir = tmp.path(), path = dir + "/RCobDef.xml";
};

// Same bytes written later still count as a change, so content alone does not decide. Nor does
// size: <COBID/> and <COBXD/> both have 8 characters.
TEST_F(Fingerprint, TellsEveryWriteSinceItWasTaken) {
    const struct {
        const char* what;
        const char* before; // nullptr: no file
        std::function<void()> meanwhile;
        bool changed;
    } cases[] = {
        {"untouched", "<COBID/>", [] {}, false},
        {"still missing", nullptr, [] {}, false},
        {"other content", "<COBID/>", [this] { Write("<COBID><row/></COBID>"); }, true},
        {"same size, other bytes", "<COBID/>", [this] { Write("<COBXD/>"); }, true},
        {"same bytes, written again later", "<COBID/>",
         [this] {
             Write("<COBID/>");
             // A clock of coarse ticks may give the same time: make the later write tell.
             std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) +
                                                        std::chrono::seconds(1));
         },
         true},
        {"created", nullptr, [this] { Write("<COBID/>"); }, true},
        {"removed", "<COBID/>", [this] { std::filesystem::remove(path); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left; removing a file that is not there is no error.
        std::filesystem::remove(path);
        if (c.before) Write(c.before);
        // Taken before meanwhile runs. A missing file gets a fingerprint too, with exists false,
        // which is how a file created later is noticed.
        const FileFingerprint shown = Take_Fingerprint(path);
        EXPECT_EQ(shown.exists, c.before != nullptr);
        c.meanwhile();
        EXPECT_EQ(Changed_On_Disk(path, shown), c.changed);
    }
}

} // namespace
} // namespace cf
