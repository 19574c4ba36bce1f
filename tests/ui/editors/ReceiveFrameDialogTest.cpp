/*
 * Drives the receive editor through its grid, buttons and keys, and checks the outcome in the
 * cells, in the message boxes and in the bytes of the table file. Most tests write that file with
 * Rows, load it with Show, edit, then press OK or close, and compare the file with expected bytes
 * or with its earlier contents. Questions are scripted: the answer is queued before the action
 * that asks, and loops clear the record between cases. Show reloads the table, so each case starts
 * from the file. One test uses the model without a dialog, and the last ones measure the shown
 * window.
 */
#include "support/ui/ReceiveEditorSupport.h"

#include "core/editors/ReceiveTable.h"
#include "core/workspace/ParGenFile.h"
#include "core/workspace/RCobDefFile.h"
#include "ui/editors/ReceiveFrameDialog.h"
#include "ui/editors/ReceiveTableModel.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <functional>

namespace cf::ui::test {
namespace {

// The column titles the grid shows, column 0 (the row number) first.
constexpr int kTitles[] = {
    kTxColNumber,     kTxColPgn,       kTxColSourceAddress, kTxColTransportProtocol,
    kTxColFastPacket, kTxColStartByte, kTxColNumBytes,      kTxColCancelData,
    kTxColOnRequest,  kTxColTime,      kTxColMnemonic};

// Adds shortcuts to the shared fixture. Settings written with Device are picked up by the next
// Show, so it is called first.
class ReceiveFrameDialogTest : public ReceiveEditorFixture {
protected:
    // Writes a whole settings file in which everything but the type keeps its default. The ASSERT
    // ends this helper alone; the calling test goes on.
    void Device(int type) {
        ParGenSettings s;
        s.Device_Type = type;
        ASSERT_FALSE(Write_ParGen(s, st.ParGenFile));
    }
    QPushButton* Button(const char* name) { return Find_Child<QPushButton>(dlg.get(), name); }
    // Any cell, check cells included, straight into the table.
    void Put(int row, int column, const char* text) {
        // This bypasses the model's setData, so the model is told to reload before the grid is
        // looked at.
        dlg->table().Set_Cell(row, column, text);
        dlg->model()->Reload();
    }
};

TEST_F(ReceiveFrameDialogTest, CreatedAt984By337WithTheTextsOfTheTable) {
    // Measured before the first Show, which may make the window taller.
    EXPECT_EQ(dlg->size(), QSize(984, 337));
    EXPECT_EQ(dlg->windowTitle(), Text(kTxRecvTitle));
    EXPECT_EQ(Button("Btn_InsRow")->text(), Text(kTxRecvInsertRow));
    ASSERT_NE(Grid(), nullptr);
    EXPECT_EQ(dlg->model()->rowCount(), 250);
    EXPECT_EQ(dlg->model()->columnCount(), 11);
    for (int c = 0; c <= 10; ++c)
        EXPECT_EQ(dlg->model()->headerData(c, Qt::Horizontal).toString(), Text(kTitles[c]));

    // Texts are applied once, at creation: a language chosen later changes only the messages.
    const QString title = Text(kTxColPgn), caption = Text(kTxRecvTitle);
    st.Texts[kTxColPgn] = "PGN (other language)";
    st.Texts[kTxRecvTitle] = "Caption (other language)";
    Show();
    // Shown, the window is tall enough for rows of the grid above the field panel.
    EXPECT_GE(Grid()->viewport()->height(), 6 * Grid()->verticalHeader()->defaultSectionSize());
    EXPECT_EQ(dlg->model()->headerData(1, Qt::Horizontal).toString(), title);
    EXPECT_EQ(dlg->windowTitle(), caption);
}

TEST_F(ReceiveFrameDialogTest, OnRequestColumnsFollowTheDeviceType) {
    struct Case {
        int device; // -1: no settings file
        bool shown;
        // Mnemonic gives up 140 pixels, 365 less 225, when the two extra columns are shown.
        int mnemonicWidth;
    };
    // The order matters: the case without a settings file comes first, because the file written by
    // a later case stays on disk. Type 0 after type 1 proves that shown columns are hidden again.
    for (const Case c :
         {Case{-1, false, 365}, Case{1, true, 225}, Case{0, false, 365}, Case{5, false, 365}}) {
        SCOPED_TRACE(c.device);
        if (c.device >= 0) Device(c.device);
        Show();
        EXPECT_EQ(Grid()->isColumnHidden(kColOnRequest), !c.shown);
        EXPECT_EQ(Grid()->isColumnHidden(kColTime), !c.shown);
        EXPECT_EQ(Grid()->columnWidth(kColMnemonic), c.mnemonicWidth);
        dlg->hide();
    }
}

TEST_F(ReceiveFrameDialogTest, OkWritesTheRowsAboveTheFirstEmptyPgn) {
    Rows({Entry("0xF004"), Entry("61445"), Entry("61446")});
    Show();
    EXPECT_EQ(Cell(1, 1), "0xF004");
    EXPECT_EQ(Cell(1, 0), "1");
    EXPECT_EQ(Cell(250, 0), "250");
    // Spaces count as an empty PGN, so saving stops above row 2. Row 2 still holds its other cells
    // and row 3 is complete, which makes the 2 rows of the question.
    Edit(2, kColPGN, "  ");
    // Quotes, ampersand and angle brackets have a meaning in XML, so they test the escaping on
    // writing and, after the second Show, the reading back.
    Edit(1, kColMnemonic, "a \"b\" & <c>");
    Button("Btn_OK")->click(); // the question on the rows left out is answered Yes
    EXPECT_EQ(MessageBox::shown(), QStringList{"The PGN of row 2 is empty: 2 rows with data from "
                                               "there on will not be saved. Save without them?"});
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    // The PGN is saved as it was typed: "0xF004" does not become a decimal number.
    EXPECT_EQ(Contents(st.RCobDefFile),
              RCobDef_Bytes({Entry("0xF004", "0", "N", "N", "", "", "a \"b\" & <c>")}));

    // After the next showing the rows below the empty PGN are gone.
    Show();
    EXPECT_EQ(Cell(1, kColMnemonic), "a \"b\" & <c>");
    EXPECT_EQ(Cell(2, kColPGN), "");
    EXPECT_EQ(Cell(3, kColPGN), "");
}

TEST_F(ReceiveFrameDialogTest, OkWithoutTableFileWritesAnEmptyRoot) {
    Show();
    EXPECT_EQ(Cell(1, kColPGN), "");
    Button("Btn_OK")->click();
    // Even with no rows the root element and the version comment behind it are written.
    EXPECT_EQ(Contents(st.RCobDefFile), "<COBID/><!--SW_VERSION = 2.003-->");
}

TEST_F(ReceiveFrameDialogTest, FailedCheckShowsItsMessageAndLeavesTheFileUntouched) {
    Rows({Entry("61444"), Entry("61445")});
    const std::string original = Contents(st.RCobDefFile);
    Show();
    // One above the highest address allowed, 255. Row 1 stays valid, so the message has to name
    // row 2.
    Edit(2, kColSourceAddress, "256");
    Button("Btn_OK")->click();
    EXPECT_EQ(MessageBox::shown(),
              QStringList{"Error in row 2!! Source Address must be between 0 and 255"});
    EXPECT_TRUE(dlg->isVisible());
    // The refused value stays in the cell, where the user can correct it.
    EXPECT_EQ(Cell(2, kColSourceAddress), "256");
    EXPECT_EQ(Contents(st.RCobDefFile), original);
}

// A cell the file cannot hold, typed into the grid: OK names its row and column and writes
// nothing.
TEST_F(ReceiveFrameDialogTest, CellsTheFileCannotHoldAreRefusedOnOk) {
    struct Case {
        const char* what;
        int column;
        // A QString with its own length, because one case holds a NUL: the length 5 passed for it
        // covers a, b, NUL, c and d, where a plain C string would end after "ab". The first case
        // is 256 characters long, one more than the 255 its message names.
        QString text;
        QString reason;
    } cases[] = {
        {"a Mnemonic too long", kColMnemonic, QString(256, 'm'), Tx(st, kTxCellTooLong, {"255"})},
        {"NUL", kColMnemonic, QString::fromUtf8("ab\0cd", 5), Tx(st, kTxCellControl, {"U+0000"})},
        {"a bell in the start byte", kColStartByte, QStringLiteral("1\a"),
         Tx(st, kTxCellControl, {"U+0007"})},
    };
    Rows({Entry("61444"), Entry("61445")});
    const std::string original = Contents(st.RCobDefFile);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show();
        // Cleared after Show and before the edit, so the list compared below holds what this OK
        // brought up and nothing from closing the previous case.
        MessageBox::clear();
        Edit(2, c.column, c.text);
        Button("Btn_OK")->click();
        EXPECT_EQ(MessageBox::shown(),
                  QStringList{Text(kTxErrorInRow) + "2" +
                              Tx(st, kTxErrCell, {Text(kColumnTitleTexts[c.column]), c.reason})});
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(Contents(st.RCobDefFile), original);
        dlg->reject();
    }
}

TEST_F(ReceiveFrameDialogTest, HiddenOnRequestColumnsAreStillChecked) {
    Device(0);
    std::vector<ReceiveEntry> rows{Entry("61444")};
    // The row asks for a time and gives one that is no number. With the columns hidden the user
    // can't see the cell, yet OK must still refuse it.
    rows[0].OnRequest = "Y";
    rows[0].OnReq_Time = "abc";
    Rows(rows);
    Show();
    ASSERT_TRUE(Grid()->isColumnHidden(kColOnRequest));
    Button("Btn_OK")->click();
    EXPECT_EQ(MessageBox::lastShown(), Text(kTxErrorInRow) + "1" + Text(kTxErrOnRequestTime));
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(ReceiveFrameDialogTest, FailedWriteIsReportedAndTheDialogStaysOpen) {
    // The folder does not exist, so the file can't be created. The path is changed after the
    // dialog was made, which works because the dialog uses the path held in st at that moment.
    st.RCobDefFile = dir + "/missing-folder/RCobDef.xml";
    Show();
    // A PGN and an address in range get the row past the checks, so the single message counted
    // below comes from the failed write.
    Edit(1, kColPGN, "61444");
    Edit(1, kColSourceAddress, "1");
    Button("Btn_OK")->click();
    ASSERT_EQ(MessageBox::shown().size(), 1);
    EXPECT_TRUE(MessageBox::lastShown().contains("missing-folder"));
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(ReceiveFrameDialogTest, UnreadableFilesAreReportedWhenShownAndTheDialogOpens) {
    // Both files break off in the middle of an element. Two failures must still give one message,
    // naming both files.
    Write(st.ParGenFile, "<GeneralParameter><Device_Type>1");
    Write(st.RCobDefFile, "<COBID><row");
    Show();
    ASSERT_EQ(MessageBox::shown().size(), 1);
    EXPECT_TRUE(MessageBox::lastShown().contains("ParGen.xml"));
    EXPECT_TRUE(MessageBox::lastShown().contains("RCobDef.xml"));
    EXPECT_TRUE(dlg->isVisible());
    // The broken file does contain type 1, which would show the column; nothing from a file that
    // failed to read is taken over.
    EXPECT_TRUE(Grid()->isColumnHidden(kColOnRequest));
    EXPECT_EQ(Cell(1, kColPGN), "");
}

TEST_F(ReceiveFrameDialogTest, MoreThan250RowsAreReportedAndNotShown) {
    std::vector<ReceiveEntry> rows;
    // Each PGN equals its row number, so "250" in row 250 shows that the first 250 rows were kept
    // in order and just the last was dropped.
    for (int i = 1; i <= 251; ++i)
        rows.push_back(Entry(std::to_string(i)));
    Rows(rows);
    Show();
    ASSERT_EQ(MessageBox::shown().size(), 1);
    EXPECT_TRUE(MessageBox::lastShown().contains("251"));
    EXPECT_EQ(Cell(250, kColPGN), "250");
}

TEST_F(ReceiveFrameDialogTest, DeleteRowAsksAndAnsweredNoChangesNothing) {
    Rows({Entry("1"), Entry("2"), Entry("3")});
    Show();
    Select(2);
    MessageBox::queueAnswer(false);
    Button("Btn_DelRow")->click();
    EXPECT_EQ(MessageBox::shown(), QStringList{Text(kTxDeleteRowQuestion) + "2"});
    EXPECT_EQ(Cell(1, kColPGN), "1");
    EXPECT_EQ(Cell(2, kColPGN), "2");
    EXPECT_EQ(Cell(3, kColPGN), "3");

    // Row 2 is not selected again: the refused deletion must have left it the current row.
    MessageBox::queueAnswer(true);
    Button("Btn_DelRow")->click();
    EXPECT_EQ(Cell(2, kColPGN), "3");
    EXPECT_EQ(Cell(3, kColPGN), "");
}

TEST_F(ReceiveFrameDialogTest, InsertRowClearsTheCurrentRowWithoutAsking) {
    std::vector<ReceiveEntry> rows{Entry("1"), Entry("2")};
    rows[1].OnRequest = "Y";
    rows[1].OnReq_Time = "77";
    Rows(rows);
    Show();
    Select(2);
    Button("Btn_InsRow")->click();
    EXPECT_TRUE(MessageBox::shown().isEmpty());
    EXPECT_EQ(Cell(2, kColPGN), "");
    // The new empty row takes the place of the current one, and the old row 2 moves down to row 3.
    EXPECT_EQ(Cell(3, kColPGN), "2");
    // The hidden columns moved with their row.
    EXPECT_EQ(dlg->table().Cell(3, kColOnRequest), "Y");
    EXPECT_EQ(dlg->table().Cell(3, kColTime), "77");
    EXPECT_EQ(dlg->table().Cell(2, kColTime), "");
}

// Closing without saving, whichever way: after a change kTxExitWithoutSaving asks first; No keeps
// the dialog open with the edits, Yes closes and leaves the file as it was. Without a change, or
// with a change undone, it closes without a word.
TEST_F(ReceiveFrameDialogTest, ClosingAfterAChangeAsksFirst) {
    // Three ways of closing are combined with the five changes below, 15 cases in all, since a
    // button, a key and a close event reach the dialog by different paths.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Cancel", [&] { Button("Btn_Cancel")->click(); }},
        {"Escape", [&] { QTest::keyClick(dlg.get(), Qt::Key_Escape); }},
        {"title bar", [&] { dlg->close(); }},
    };
    const struct {
        const char* what;
        std::function<void()> change;
        // Decided by comparing values, not by whether something was typed: PGN 1 changed to 2 and
        // back to 1 is no change.
        bool asks;
    } changes[] = {
        {"nothing", [] {}, false},
        {"a typed cell", [&] { Edit(1, kColMnemonic, "typed"); }, true},
        {"a row inserted", [&] { Button("Btn_InsRow")->click(); }, true},
        {"a row deleted", [&] { Button("Btn_DelRow")->click(); }, true},
        {"a cell typed back as it was",
         [&] {
             Edit(1, kColPGN, "2");
             Edit(1, kColPGN, "1");
         },
         false},
    };
    Rows({Entry("1"), Entry("2")});
    const std::string original = Contents(st.RCobDefFile);
    for (const auto& [way, close] : ways)
        for (const auto& c : changes) {
            SCOPED_TRACE(std::string(way) + " after " + c.what);
            Show();
            Select(1);
            c.change(); // a Delete Row question is answered Yes
            // Drops the question that Delete Row asked, so that the list below holds the closing
            // question alone.
            MessageBox::clear();
            // Queued even where no question is expected: if one came up after all, No would keep
            // the dialog open and the visibility check below would fail too.
            MessageBox::queueAnswer(false);
            close();
            if (c.asks) {
                EXPECT_EQ(MessageBox::shown(), QStringList{Text(kTxExitWithoutSaving)});
                // The second close needs a dialog that is still open, hence ASSERT.
                ASSERT_TRUE(dlg->isVisible());
                EXPECT_TRUE(dlg->Is_Change());
                MessageBox::clear();
                MessageBox::queueAnswer(true);
                close();
                EXPECT_EQ(MessageBox::shown(), QStringList{Text(kTxExitWithoutSaving)});
            } else {
                EXPECT_TRUE(MessageBox::shown().isEmpty());
            }
            EXPECT_FALSE(dlg->isVisible());
            EXPECT_EQ(dlg->result(), QDialog::Rejected);
            EXPECT_EQ(Contents(st.RCobDefFile), original);
            MessageBox::clear();
        }
}

// OK with rows of data at or below the first empty PGN asks whether to save without them; No
// keeps the dialog open on the first of them, Yes saves the rows above. Rows without data
// (never typed, or only boxes clicked clear) are no reason to ask.
TEST_F(ReceiveFrameDialogTest, OkAsksBeforeLeavingRowsOut) {
    const struct {
        const char* what;
        std::function<void()> edit;
        QString question; // empty: no question
        // Counted from 1, and not always the row named in the question: with row 2 wholly empty
        // and data in row 3, the question names row 2 as the end of saving, but the dialog goes to
        // row 3.
        int firstDropped;
        bool answer;
    } cases[] = {
        {"a row with its PGN erased, and the row below, No", [&] { Edit(2, kColPGN, " "); },
         "The PGN of row 2 is empty: 2 rows with data from there on will not be saved. Save "
         "without them?",
         2, false},
        {"a row with its PGN erased, and the row below, Yes", [&] { Edit(2, kColPGN, " "); },
         "The PGN of row 2 is empty: 2 rows with data from there on will not be saved. Save "
         "without them?",
         2, true},
        {"an empty row, then a row of data",
         [&] {
             // With each column cleared, row 2 no longer counts as data. Row 3 alone is lost, so
             // the question speaks of 1 row.
             for (int c = 1; c <= kReceiveColumns; ++c)
                 Put(2, c, "");
         },
         "The PGN of row 2 is empty: 1 row with data from there on will not be saved. Save "
         "without it?",
         3, false},
        {"only a mnemonic left in the row, and a box ticked in row 250",
         [&] {
             // Row 2 keeps its mnemonic "second" and row 3 is emptied. Together with the tick set
             // in row 250 that makes 2 rows with data.
             for (int c = 1; c <= kReceiveColumns; ++c) {
                 if (c != kColMnemonic) Put(2, c, "");
                 Put(3, c, "");
             }
             // A ticked box counts as data even if the rest of its row is empty, unlike the "N" in
             // the last case.
             Put(250, kColOnRequest, "Y");
         },
         "The PGN of row 2 is empty: 2 rows with data from there on will not be saved. Save "
         "without them?",
         2, false},
        {"rows below emptied whole",
         [&] {
             for (int c = 1; c <= kReceiveColumns; ++c) {
                 Put(2, c, "");
                 Put(3, c, "N"); // a box clicked clear is no data
             }
             // The loop above put "N" in each column of row 3. The text columns now get a space
             // instead, which leaves "N" in the check columns alone; neither value counts as data.
             for (int c :
                  {kColPGN, kColSourceAddress, kColStartByte, kColNumBytes, kColTime, kColMnemonic})
                 Put(3, c, " ");
         },
         "", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rows({Entry("1"), Entry("2", "0", "N", "N", "", "", "second"), Entry("3")});
        const std::string original = Contents(st.RCobDefFile);
        Show();
        c.edit();
        // Starts away from the rows in question, so that a current row of 2 or 3 afterwards is the
        // dialog's doing.
        Select(1);
        MessageBox::clear();
        MessageBox::queueAnswer(c.answer);
        Button("Btn_OK")->click();
        EXPECT_EQ(MessageBox::shown(),
                  c.question.isEmpty() ? QStringList() : QStringList{c.question});
        if (c.answer) {
            EXPECT_FALSE(dlg->isVisible());
            EXPECT_EQ(dlg->result(), QDialog::Accepted);
            EXPECT_EQ(Contents(st.RCobDefFile), RCobDef_Bytes({Entry("1")}));
        } else {
            ASSERT_TRUE(dlg->isVisible());
            EXPECT_EQ(Contents(st.RCobDefFile), original);
            EXPECT_EQ(dlg->Current_Row(), c.firstDropped);
            // The selection model counts rows from 0, the editor from 1.
            EXPECT_TRUE(Grid()->selectionModel()->isRowSelected(c.firstDropped - 1, {}));
            MessageBox::clear();
            // Hiding sends no close event, so the edits left over raise no question about unsaved
            // changes.
            dlg->hide();
        }
        MessageBox::clear();
    }
}

// Insert Row asks before row 250's data is pushed out of the table; No changes nothing.
TEST_F(ReceiveFrameDialogTest, InsertRowAsksBeforePushingRow250Out) {
    const struct {
        const char* what;
        const char* row250Mnemonic; // nullptr: row 250 empty
        int at;
        bool answer;
        // Kept apart from answer, because with row 250 empty nothing is asked and the row is
        // inserted although No is queued.
        bool inserted;
    } cases[] = {
        {"row 250 empty: no question", nullptr, 1, false, true},
        {"row 250 with data, No", "last", 1, false, false},
        {"row 250 with data, Yes", "last", 1, true, true},
        {"on row 250 itself, No", "last", 250, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No table file exists here, so each Show starts from an empty table without the previous
        // case's edits.
        Show();
        Edit(1, kColPGN, "1");
        if (c.row250Mnemonic) Edit(250, kColMnemonic, c.row250Mnemonic);
        Select(c.at);
        MessageBox::clear();
        MessageBox::queueAnswer(c.answer);
        Button("Btn_InsRow")->click();
        EXPECT_EQ(MessageBox::shown(),
                  c.row250Mnemonic ? QStringList{"Row 250 holds data: inserting a row pushes it "
                                                 "out of the table and it is lost. Insert the "
                                                 "row?"}
                                   : QStringList());
        // Row 1 moves down when the insertion happens at or above it; a refused insertion, or one
        // at row 250, leaves it in place.
        const bool movedRow1 = c.inserted && c.at == 1;
        EXPECT_EQ(Cell(1, kColPGN), movedRow1 ? "" : "1");
        // After an insertion row 250 holds what was in row 249, which is empty here. Its mnemonic
        // therefore survives just where the insertion was refused.
        EXPECT_EQ(Cell(250, kColMnemonic), c.row250Mnemonic && !c.inserted ? c.row250Mnemonic : "");
        MessageBox::clear();
        dlg->hide();
    }
}

// OK asks before writing over a table file that someone else wrote since the editor showed it;
// No keeps the dialog open and the other writer's file.
TEST_F(ReceiveFrameDialogTest, OkAsksBeforeWritingOverAFileChangedOnDisk) {
    const struct {
        const char* what;
        // Runs between Show and OK. One of these writes Entry("9") over Entry("1"), which gives a
        // file of the same length, so comparing sizes would not notice it.
        std::function<void()> meanwhile;
        bool asks;
        bool answer;
    } cases[] = {
        {"untouched", [] {}, false, true},
        {"rewritten by another writer, No",
         [&] {
             Rows({Entry("7"), Entry("8")});
         },
         true, false},
        {"rewritten, same size, No", [&] { Rows({Entry("9")}); }, true, false},
        {"rewritten, Yes", [&] { Rows({Entry("7")}); }, true, true},
        {"removed, No", [&] { std::filesystem::remove(st.RCobDefFile); }, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rows({Entry("1")});
        Show();
        Edit(1, kColMnemonic, "mine");
        c.meanwhile();
        // Read after the other writer is done: on No this is what must still be there, and a
        // removed file must not come back.
        const std::string theirs = Contents(st.RCobDefFile);
        MessageBox::clear();
        MessageBox::queueAnswer(c.answer);
        Button("Btn_OK")->click();
        EXPECT_EQ(MessageBox::shown(),
                  c.asks ? QStringList{"RCobDef.xml was changed on disk after this window showed "
                                       "it (by another program, another window or a hand edit). "
                                       "Write over it with the values shown here?"}
                         : QStringList());
        // The dialog stays open exactly when the answer is No. The untouched file has Yes queued
        // and closes without a question.
        EXPECT_EQ(dlg->isVisible(), !c.answer);
        EXPECT_EQ(Contents(st.RCobDefFile),
                  c.answer ? RCobDef_Bytes({Entry("1", "0", "N", "N", "", "", "mine")}) : theirs);
        MessageBox::clear();
        dlg->hide();
    }
}

// The model alone: check cells store "Y" or "N", the number column is read-only.
TEST(ReceiveTableModelTest, CheckCellsMapToYAndN) {
    // A plain TEST has no fixture to set up Qt, so it is done here before the model is made.
    Ensure_Qt_App();
    AppState st;
    Build_Default_Texts(st.Texts);
    ReceiveTable table;
    ReceiveTableModel model(table, st);

    // Model rows count from 0 and table rows from 1: index row 0 is table row 1, and index row 249
    // further down is table row 250.
    const QModelIndex tp = model.index(0, kColTransportProtocol);
    EXPECT_TRUE(model.flags(tp) & Qt::ItemIsUserCheckable);
    // A check cell is changed by ticking, so no text editor may open on it.
    EXPECT_FALSE(model.flags(tp) & Qt::ItemIsEditable);
    EXPECT_EQ(model.data(tp, Qt::CheckStateRole).toInt(), Qt::Unchecked); // never clicked: ""
    EXPECT_EQ(table.Cell(1, kColTransportProtocol), "");
    EXPECT_TRUE(model.setData(tp, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(table.Cell(1, kColTransportProtocol), "Y");
    EXPECT_TRUE(model.setData(tp, QVariant::fromValue(Qt::Unchecked), Qt::CheckStateRole));
    EXPECT_EQ(table.Cell(1, kColTransportProtocol), "N");
    // Text is refused for a check cell even if it is a valid "Y"; the value changes through the
    // check role.
    EXPECT_FALSE(model.setData(tp, "Y", Qt::EditRole));

    table.Set_Cell(3, kColCancelData, "y"); // only an upper-case Y is a tick
    EXPECT_EQ(model.data(model.index(2, kColCancelData), Qt::CheckStateRole).toInt(),
              Qt::Unchecked);

    const QModelIndex number = model.index(4, 0);
    EXPECT_EQ(model.data(number).toInt(), 5);
    EXPECT_FALSE(model.flags(number) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(number, "9"));

    const QModelIndex mnemonic = model.index(249, kColMnemonic);
    EXPECT_TRUE(model.flags(mnemonic) & Qt::ItemIsEditable);
    // Characters outside ASCII must come through unchanged both ways, from QString to the table's
    // UTF-8 and back.
    EXPECT_TRUE(model.setData(mnemonic, QString::fromUtf8("Öl ¶")));
    EXPECT_EQ(table.Cell(250, kColMnemonic), "Öl ¶");
    EXPECT_EQ(model.data(mnemonic, Qt::EditRole).toString(), QString::fromUtf8("Öl ¶"));
}

} // namespace
} // namespace cf::ui::test

namespace cf::ui::test {
namespace {

// The row numbers are the grid's vertical header: the same numbers in a column as wide as
// before, still in view when the grid has scrolled to its right end, with "N°" above them.
TEST_F(ReceiveFrameDialogTest, RowNumbersStayInViewWhenScrolledSideways) {
    Device(1);
    Show();
    QHeaderView* numbers = Grid()->verticalHeader();
    ASSERT_TRUE(numbers->isVisible());
    // The model still has column 0 with the numbers; the grid hides it because the header shows
    // them, and they would otherwise appear twice.
    EXPECT_TRUE(Grid()->isColumnHidden(0));
    EXPECT_EQ(numbers->width(), 40);
    Grid()->setColumnWidth(kColMnemonic, 3000); // the columns wider than the window
    // Lets the new width reach the scroll bar, whose range is read next.
    QCoreApplication::processEvents();
    QScrollBar* sideways = Grid()->horizontalScrollBar();
    ASSERT_GT(sideways->maximum(), 0);
    sideways->setValue(sideways->maximum());
    QCoreApplication::processEvents();
    EXPECT_TRUE(numbers->isVisible());
    EXPECT_GE(numbers->geometry().left(), 0);
    // The header has to end before the cells begin; an overlap would cover the first visible
    // column.
    EXPECT_LE(numbers->geometry().right(), Grid()->viewport()->geometry().left());
    for (int row : {1, 2, 250})
        EXPECT_EQ(dlg->model()->headerData(row - 1, Qt::Vertical).toString(), QString::number(row));
    EXPECT_EQ(numbers->logicalIndexAt(QPoint(5, 5)), 0); // the first row is the top one
    // Qt offers no accessor for the button in the table's top left corner, so it is found as a
    // direct child of the view.
    auto* corner = Grid()->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->accessibleName(), Text(kTxColNumber));
}

// At the default size no column title is cut, and each column's tooltip tells what it means.
TEST_F(ReceiveFrameDialogTest, ColumnTitlesFitAndTooltipsExplainThem) {
    // With type 1 the two on-request columns are shown as well; a hidden column has width 0 and
    // would fail the check.
    Device(1);
    Show();
    for (int c = 1; c <= kReceiveColumns; ++c) {
        EXPECT_GE(Grid()->columnWidth(c), Grid()->horizontalHeader()->sectionSizeHint(c)) << c;
        const QString tip = dlg->model()->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString();
        EXPECT_TRUE(tip.startsWith(Text(kTitles[c]) + "\n")) << tip.toStdString();
        // One of the more than 20 extra characters is the line break, so at least 20 are left for
        // the explanation itself.
        EXPECT_GT(tip.size(), Text(kTitles[c]).size() + 20) << tip.toStdString();
    }
    const QString source =
        dlg->model()->headerData(kColSourceAddress, Qt::Horizontal, Qt::ToolTipRole).toString();
    EXPECT_TRUE(source.contains("sending device")) << source.toStdString();
}

// However much the warnings count and the meter grow, no button of the strip is cut.
TEST_F(ReceiveFrameDialogTest, ButtonStripNeverCutsAButton) {
    std::vector<ReceiveEntry> rows;
    for (int i = 0; i < 40; ++i) { // duplicates and single-frame GNSS rows: many warnings
        ReceiveEntry e = Entry("129029");
        e.FastPacket = "Y";
        e.StartByte = "1";
        e.NByte = "60";
        rows.push_back(e);
    }
    Rows(rows);
    Show();
    auto* meter = dlg->findChild<QProgressBar*>("PB_Buffer");
    ASSERT_NE(meter, nullptr);
    // 40 rows of 60 bytes make 2400. Checked first, so that the widths below are measured with the
    // meter filled by all the rows.
    ASSERT_TRUE(meter->text().contains("2400")) << meter->text().toStdString();
    QCoreApplication::processEvents();
    for (QPushButton* b : dlg->findChildren<QPushButton*>()) {
        if (!b->isVisible()) continue;
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
        // The button's corner is mapped into the dialog's coordinates, as a button may sit inside
        // a nested widget and its own position is relative to that parent.
        EXPECT_TRUE(dlg->rect().contains(QRect(b->mapTo(dlg.get(), QPoint()), b->size())))
            << b->objectName().toStdString();
    }
    EXPECT_GE(meter->width(), meter->fontMetrics().horizontalAdvance(meter->text()));
}

} // namespace
} // namespace cf::ui::test
