// The receive editor's Undo and Redo of every kind of change, Copy and Paste of rows as
// tab-separated text, and moving rows.

#include "support/ui/ReceiveEditorSupport.h"

#include "core/editors/ReceiveChecks.h"
#include "ui/editors/ReceiveCatalogAssist.h"
#include "ui/editors/ReceiveRowActions.h"
#include "ui/editors/ReceiveUndo.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>
#include <functional>

namespace cf::ui::test {
namespace {

// Drives the receive editor's dialog through its grid, buttons, keys and row actions, and checks
// the dialog's table after each change. The tests load rows, show the dialog, select where to act
// and then compare whole tables, or the PGN column, with what they should be. Undo steps, pastes
// and moves share one undo stack, so its count shows how many steps an action made. Rows and
// columns count from 1, and a selection must be made before an action, because the action works on
// the selected rows.
class ReceiveRowActionsTest : public ReceiveEditorFixture {
protected:
    ReceiveRowActions* Actions() { return dlg->rowActions(); }
    ReceiveUndo* Undo() { return Actions()->Undo(); }
    QPushButton* Button(const char* name) { return Find_Child<QPushButton>(dlg.get(), name); }
    void Settle() { QCoreApplication::processEvents(); }
    // Rows first .. last selected, as the user drags over them.
    void Select_Rows(int first, int last) {
        Grid()->setCurrentIndex(At(first, kColPGN));
        Grid()->selectionModel()->select(QItemSelection(At(first, 1), At(last, kReceiveColumns)),
                                         QItemSelectionModel::ClearAndSelect);
    }
    std::vector<std::string> Pgns(int upTo) {
        std::vector<std::string> out;
        for (int r = 1; r <= upTo; ++r)
            out.push_back(dlg->table().Cell(r, kColPGN));
        return out;
    }
};

// Each kind of change is one step: undone, the table is as before it; redone, as after it.
// Undone back to the table as loaded, Cancel asks nothing.
TEST_F(ReceiveRowActionsTest, EachKindOfChangeIsOneStep) {
    // Becomes row 4. The insert case pushes it to row 5 and the delete case brings it back to 4,
    // which is where the catalog case looks for it.
    ReceiveEntry bare; // only the PGN and source typed: the catalog fills the rest
    bare.PGN = "129025";
    bare.ID_DEV = "4";
    Rows({Entry("127250", "1"), Entry("129025", "2"), Entry("130306", "3"), bare});
    Show();
    const ReceiveTable loaded = dlg->table();
    EXPECT_FALSE(Button("Btn_Undo")->isEnabled());
    // The cases run in this order on one dialog, and each ends redone, so each starts from the
    // table the one before it left. The row numbers in a case therefore depend on the earlier
    // cases.
    struct Case {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"typing", [&] { Edit(2, kColSourceAddress, "7"); }},
        {"a check box",
         [&] { dlg->model()->setData(At(1, kColFastPacket), Qt::Checked, Qt::CheckStateRole); }},
        {"insert row",
         [&] {
             Select(2);
             dlg->Btn_InsRowClick();
         }},
        {"delete row",
         [&] {
             Select(1);
             dlg->Btn_DelRowClick();
         }},
        {"a row filled from the catalog",
         [&] {
             Select(4);
             auto* assist = dlg->findChild<ReceiveCatalogAssist*>();
             // An ASSERT inside a lambda leaves only the lambda, not the test. A step that stops
             // here has changed nothing, and the comparison of before and after below catches it.
             ASSERT_NE(assist, nullptr);
             ASSERT_TRUE(assist->Fill_Current_Row());
         }},
        {"paste",
         [&] {
             Select(2);
             ASSERT_TRUE(Actions()->Paste_Text("60928\t9\n"));
         }},
        {"move",
         [&] {
             Select_Rows(2, 3);
             ASSERT_TRUE(Actions()->Move(1));
         }},
        {"rows added behind the model's back (bus log, bus)",
         [&] {
             // These writes go straight to the table, past the model, at rows beyond those in use.
             // Reload is the one call that tells the model, and both cells must come out as a
             // single step.
             dlg->table().Set_Cell(10, kColPGN, "65280");
             dlg->table().Set_Cell(11, kColPGN, "65281");
             dlg->model()->Reload();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs the events still queued from the case before, so that they cannot add to the count
        // taken next.
        Settle();
        const ReceiveTable before = dlg->table();
        const int steps = Undo()->Stack()->count();
        c.act();
        Settle();
        const ReceiveTable after = dlg->table();
        // Without a real change the undo and redo checks below would pass on two equal tables and
        // prove nothing.
        ASSERT_FALSE(before == after);
        // The stack's count includes undone steps, but each case ends with Redo, so none is
        // waiting to be dropped and a new change adds exactly one.
        EXPECT_EQ(Undo()->Stack()->count(), steps + 1);
        EXPECT_TRUE(Button("Btn_Undo")->isEnabled());
        Undo()->Undo();
        EXPECT_TRUE(dlg->table() == before);
        EXPECT_TRUE(Button("Btn_Redo")->isEnabled());
        Undo()->Redo();
        EXPECT_TRUE(dlg->table() == after);
    }
    // The keys undo as the button does: all the way back to the table as loaded.
    dlg->activateWindow();
    // Shortcuts reach the grid only in the active window, so the keys must wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    Grid()->setFocus();
    while (Undo()->Stack()->canUndo())
        QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(dlg->table() == loaded);
    // Redoes only the oldest step, the typing case, so the source address in row 2 goes from 2 to
    // 7 again. The next key press undoes it once more, to leave the dialog unchanged for Cancel.
    QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dlg->table().Cell(2, kColSourceAddress), "7");
    QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier);
    MessageBox::clear();
    dlg->reject();
    EXPECT_TRUE(MessageBox::shown().isEmpty()); // nothing to lose: Cancel asks nothing
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(ReceiveRowActionsTest, CopyThenPasteGivesTheSameRows) {
    // The Mnemonic holds a tab and double quotes, the characters that would split or garble a cell
    // if the copy did not protect them. The hexadecimal PGN must come back as typed, not as
    // 129029.
    ReceiveEntry a = Entry("0x1F805", "3", "N", "Y", "1", "43", "GNSS\tposition, \"fix\"");
    a.OnRequest = "Y";
    Rows({a, Entry("127250", "1"), Entry("129025", "2")});
    Show();
    Select_Rows(1, 2);
    const QString copied = Actions()->Copy_Text();
    EXPECT_TRUE(copied.startsWith(Text(kTxColPgn) + "\t" + Text(kTxColSourceAddress) + "\t"))
        << copied.toStdString();
    // One header line and two rows, each ended by a carriage return and line feed.
    EXPECT_EQ(copied.count("\r\n"), 3);
    Actions()->Copy();
    EXPECT_EQ(QApplication::clipboard()->text(), copied);

    // With the header line, at row 4; without it, at row 1.
    Select(4);
    ASSERT_TRUE(Actions()->Paste());
    EXPECT_TRUE(dlg->table().Row(4) == dlg->table().Row(1));
    EXPECT_TRUE(dlg->table().Row(5) == dlg->table().Row(2));
    // Cuts after the first line end; the 2 skips its two characters.
    const QString noHeader = copied.mid(copied.indexOf("\r\n") + 2);
    Select(1);
    const int steps = Undo()->Stack()->count();
    ASSERT_TRUE(Actions()->Paste_Text(noHeader));
    EXPECT_EQ(Undo()->Stack()->count(), steps + 1); // one step
    // The five rows in use move down by two: the pasted pair takes rows 1 and 2, the original
    // three follow at 3 to 5, and the first paste ends up at 6 and 7.
    EXPECT_EQ(Pgns(7), (std::vector<std::string>{"0x1F805", "127250", "0x1F805", "127250", "129025",
                                                 "0x1F805", "127250"}));
    EXPECT_EQ(dlg->table().Cell(1, kColMnemonic), "GNSS\tposition, \"fix\"");
    // A header in any order, by the file's attribute names too.
    Select(1);
    ASSERT_TRUE(Actions()->Paste_Text("Mnemonic\tID_DEV\tPGN\nwind\t4\t130306\n"));
    EXPECT_EQ(dlg->table().Cell(1, kColPGN), "130306");
    EXPECT_EQ(dlg->table().Cell(1, kColSourceAddress), "4");
    // A column the header does not name gets its default.
    EXPECT_EQ(dlg->table().Cell(1, kColOnRequest), "N");
}

TEST_F(ReceiveRowActionsTest, PasteRefusesWhatDoesNotFitAndChangesNothing) {
    // 249 rows leave one of the 250 free, so the last case, two rows at row 1, is one too many.
    std::vector<ReceiveEntry> full;
    for (int r = 0; r < 249; ++r)
        full.push_back(Entry(std::to_string(60000 + r)));
    std::string many;
    for (int r = 0; r < 251; ++r)
        many += "127250\t1\n";
    struct Case {
        const char* what;
        std::string text;
        QString message;
    } cases[] = {
        {"a bad source address", "127250\t1\n129025\t256\n",
         Tx(st, kTxPasteRefused,
            {"line 2, column 2 (" + Text(kTxColSourceAddress) +
             "): Source Address must be between 0 and 255"})},
        {"a check cell", "127250\t1\tyes\n",
         Tx(st, kTxPasteRefused,
            {"line 1, column 3 (" + Text(kTxColTransportProtocol) +
             "): " + Text(kTxCheckCellValue)})},
        {"NUL in a Mnemonic", std::string("127250\t1\t\t\t\t\t\t\t\tab\0cd\n", 21),
         Tx(st, kTxPasteRefused,
            {"line 1, column 10 (" + Text(kTxColMnemonic) +
             "): " + Tx(st, kTxCellControl, {"U+0000"})})},
        {"a Mnemonic too long", "127250\t1\t\t\t\t\t\t\t\t" + std::string(256, 'm') + "\n",
         Tx(st, kTxPasteRefused,
            {"line 1, column 10 (" + Text(kTxColMnemonic) +
             "): " + Tx(st, kTxCellTooLong, {"255"})})},
        {"more than 250 rows", many,
         Tx(st, kTxPasteRefused, {"line 251: " + Tx(st, kTxTooManyRows, {"250"})})},
        {"rows with data pushed out", "127250\t1\n129025\t2\n", Tx(st, kTxPasteNoRoom, {"2", "1"})},
    };
    Rows(full);
    Show();
    const ReceiveTable before = dlg->table();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageBox::clear();
        Select(1);
        EXPECT_FALSE(Actions()->Paste_Text(QString::fromStdString(c.text)));
        EXPECT_EQ(MessageBox::shown(), QStringList{c.message});
        EXPECT_TRUE(dlg->table() == before);
    }
    // A step pushed late would otherwise be missed by the count.
    Settle();
    EXPECT_EQ(Undo()->Stack()->count(), 0);
}

// One row that does not fit is said as one row, not "1 rows".
TEST_F(ReceiveRowActionsTest, PasteOfOneRowIntoAFullTableSaysOneRow) {
    std::vector<ReceiveEntry> full;
    for (int r = 0; r < 250; ++r)
        full.push_back(Entry(std::to_string(60000 + r)));
    Rows(full);
    Show();
    MessageBox::clear();
    Select(1);
    EXPECT_FALSE(Actions()->Paste_Text("127250\t1\n"));
    EXPECT_EQ(MessageBox::shown(), QStringList{Tx(st, kTxPasteNoRoomOne, {"1"})});
    // Compares the wording itself, as the check above takes its expected text from the same text
    // table and would accept any.
    EXPECT_TRUE(MessageBox::shown().value(0).startsWith(
        "Nothing was pasted: 1 row does not fit at row 1,"));
}

// Several rows move together, by the buttons and by Alt+Up / Alt+Down; the buffer offsets follow
// the order.
TEST_F(ReceiveRowActionsTest, MovingRowsMovesTheirPlaceInTheBuffer) {
    Rows({Entry("127250"), Entry("0x1F805", "3", "N", "Y", "1", "43"), Entry("129025"),
          Entry("130306")});
    Show();
    // Where each row starts in the buffer: the sum of the sizes of the rows above it. Here the
    // sizes are 8, 43, 8 and 8, which gives 0, 8, 51 and 59. With the 43 byte row moved to the
    // top, the second row starts at 43 and the rest stay at 51 and 59.
    auto offsets = [&] {
        std::vector<int64_t> out;
        int64_t at = 0;
        for (int r = 1; r <= dlg->table().Used_Rows(); ++r) {
            out.push_back(at);
            at += Row_Buffer_Size(dlg->table(), r);
        }
        return out;
    };
    EXPECT_EQ(offsets(), (std::vector<int64_t>{0, 8, 51, 59}));
    Select_Rows(2, 3);
    Button("Btn_MoveUp")->click();
    EXPECT_EQ(Pgns(4), (std::vector<std::string>{"0x1F805", "129025", "127250", "130306"}));
    EXPECT_EQ(offsets(), (std::vector<int64_t>{0, 43, 51, 59}));
    EXPECT_FALSE(Actions()->Move(-1)); // already at the top
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    Grid()->setFocus();
    // The selection has to travel with the rows: the pair goes from rows 1 and 2 to 2 and 3, then
    // to 3 and 4. If it stayed behind, the second press would move other rows.
    QTest::keyClick(Grid(), Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(Grid(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(Pgns(4), (std::vector<std::string>{"127250", "130306", "0x1F805", "129025"}));
    int first, last;
    Actions()->Selected_Rows(first, last);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 4);
    Settle();
    // One step up and two down; the refused move at the top adds none.
    EXPECT_EQ(Undo()->Stack()->count(), 3);
    Undo()->Undo();
    EXPECT_EQ(Pgns(4), (std::vector<std::string>{"127250", "0x1F805", "129025", "130306"}));
}

} // namespace
} // namespace cf::ui::test
