// The PGN catalog in the receive frame editor: row names, the PGN completer, "Fill from
// catalog", the buffer meter and the warnings beside the rows.

#include "support/ui/ReceiveEditorSupport.h"

#include "core/editors/ReceiveChecks.h"
#include "core/workspace/RCobDefFile.h"
#include "ui/editors/PgnCellDelegate.h"
#include "ui/editors/ReceiveFrameDialog.h"
#include "ui/editors/ReceiveTableModel.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>

namespace cf::ui::test {
namespace {

// Drives the receive frame editor through its grid, buttons and completer, then reads the result
// back from the grid, the status line, the buffer meter and the table behind the dialog. Tests
// that start from a filled table call Rows before Show; the others open the dialog on an empty
// one. Catalog data reaches a row by two routes, a pick in the PGN cell's completer or the fill
// button and its link, and both have to leave cells that already hold something alone. Warnings
// and the meter are checked again after edits, since they have to follow the table while the
// dialog is open.
class ReceiveCatalogTest : public ReceiveEditorFixture {
protected:
    template <class W> W* Find(const char* name) { return Find_Child<W>(dlg.get(), name); }
    // Goes through the model's check state role, as a click on the box would. The assertion ends
    // this helper alone: after a refused tick the calling test runs on, already marked as failed.
    void Tick(int row, int column, bool on) {
        ASSERT_TRUE(dlg->model()->setData(At(row, column), on ? Qt::Checked : Qt::Unchecked,
                                          Qt::CheckStateRole));
    }
    // The label's raw text, markup included, so tests can look for the link's href or the bold
    // warning tag.
    QString Status() { return Find<QLabel>("L_Pgn_Status")->text(); }
    QProgressBar* Meter() { return Find<QProgressBar>("PB_Buffer"); }
    // The warning mark is the decoration of the row's first column; a null decoration means the
    // row has no warning.
    bool Marked(int row) { return !At(row, 0).data(Qt::DecorationRole).isNull(); }
};

TEST_F(ReceiveCatalogTest, RowTooltipAndStatusLineNameThePgn) {
    // The three kinds of PGN cell: hexadecimal and in the catalog (0x1FD02 = 65536 + 64770 =
    // 130306), a valid number the catalog lacks, and text that is no number.
    Rows({Entry("0x1FD02", "1", "N", "N", "", ""), Entry("131071", "1", "N", "N", "", ""),
          Entry("abc", "1", "N", "N", "", "")});
    Show();
    // Every cell of a row carries the row's tooltip.
    for (int c : {0, int(kColPGN), int(kColMnemonic)}) {
        const QString tip = At(1, c).data(Qt::ToolTipRole).toString();
        EXPECT_TRUE(tip.startsWith("PGN 130306 (0x1FD02): single frame, 8 bytes, every 100 ms\n"
                                   "Wind Data"))
            << tip.toStdString();
    }
    EXPECT_TRUE(At(2, kColPGN).data(Qt::ToolTipRole).toString().contains("unknown"));
    EXPECT_TRUE(At(3, kColPGN).data(Qt::ToolTipRole).isNull());
    // Row 4 lies past the three rows given, so it stands for an empty row: no tooltip at all, the
    // same as for text that is no number.
    EXPECT_TRUE(At(4, kColPGN).data(Qt::ToolTipRole).isNull());

    Select(1);
    EXPECT_TRUE(Status().startsWith("Row 1: PGN 130306 Wind Data (single frame, 8 bytes, every "
                                    "100 ms)"))
        << Status().toStdString();
    // Selects another column on purpose: the status line goes by the current row, not by the PGN
    // cell.
    Select(2, kColMnemonic);
    EXPECT_EQ(Status(), "Row 2: PGN 131071 is unknown to the catalog");
    Select(3);
    EXPECT_EQ(Status(), "");
    // The name follows the cell as it is edited.
    Edit(3, kColPGN, "129029");
    EXPECT_TRUE(Status().startsWith("Row 3: PGN 129029 GNSS Position Data"))
        << Status().toStdString();
}

TEST_F(ReceiveCatalogTest, TypingWindAndPickingWindDataFillsTheEmptyRow) {
    Show();
    EXPECT_EQ(Meter()->format(), "0 / 2000 bytes");
    Select(1);
    Grid()->edit(At(1, kColPGN));
    QCoreApplication::processEvents();
    // The line edit exists only while the cell is being edited, so it has to be looked up after
    // edit() and again for each new edit.
    auto* editor = Grid()->findChild<QLineEdit*>("E_PGN_Cell");
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "wind");
    auto* delegate = qobject_cast<PgnCellDelegate*>(Grid()->itemDelegateForColumn(kColPGN));
    ASSERT_NE(delegate, nullptr);
    QCompleter* completer = delegate->Completer();
    ASSERT_NE(completer, nullptr);
    QAbstractItemView* popup = completer->popup();
    ASSERT_TRUE(popup->isVisible());
    ASSERT_GT(popup->model()->rowCount(), 3);
    EXPECT_EQ(popup->model()->index(0, 0).data().toString(), "130306  Wind Data  (single frame)");

    // Making a line current before Return is what turns the key into a pick. Without a current
    // line, Return just commits the typed text and the other cells of the row stay empty.
    popup->setCurrentIndex(popup->model()->index(0, 0));
    QTest::keyClick(popup, Qt::Key_Return);
    QCoreApplication::processEvents();

    EXPECT_EQ(Cell(1, kColPGN), "130306");
    const ReceiveEntry row = dlg->table().Row(1);
    EXPECT_EQ(row.MultiFrame, "N");
    EXPECT_EQ(row.FastPacket, "N");
    EXPECT_EQ(row.StartByte, "1");
    EXPECT_EQ(row.NByte, "8");
    EXPECT_EQ(row.Mnemonic, "Wind Data");
    EXPECT_EQ(row.ID_DEV, ""); // the source address is the user's to give
    EXPECT_EQ(Meter()->format(), "8 / 2000 bytes");
    EXPECT_EQ(Meter()->value(), 8);
}

TEST_F(ReceiveCatalogTest, TypedNumberAndEnterWithoutPickingKeepsTheText) {
    Show();
    Select(1);
    Grid()->edit(At(1, kColPGN));
    auto* editor = Grid()->findChild<QLineEdit*>("E_PGN_Cell");
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "1290");
    auto* delegate = qobject_cast<PgnCellDelegate*>(Grid()->itemDelegateForColumn(kColPGN));
    ASSERT_NE(delegate, nullptr);
    QCompleter* completer = delegate->Completer();
    ASSERT_NE(completer, nullptr);
    ASSERT_TRUE(completer->popup()->isVisible());
    // While the list is open it has the keyboard, so the remaining digits go to the popup, which
    // passes them on to the line edit: "1290" and "29" make "129029".
    QTest::keyClicks(completer->popup(), "29");
    EXPECT_EQ(editor->text(), "129029");
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Cell(1, kColPGN), "129029");
    // Typed by hand: offered, not filled.
    EXPECT_EQ(Cell(1, kColNumBytes), "");
    EXPECT_TRUE(Status().contains("Fill from catalog"));
}

TEST_F(ReceiveCatalogTest, PickingAVariantNamesTheMnemonicAfterIt) {
    Show();
    Select(1);
    Grid()->edit(At(1, kColPGN));
    auto* editor = Grid()->findChild<QLineEdit*>("E_PGN_Cell");
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "true wind options");
    auto* delegate = qobject_cast<PgnCellDelegate*>(Grid()->itemDelegateForColumn(kColPGN));
    ASSERT_NE(delegate, nullptr);
    QCompleter* completer = delegate->Completer();
    ASSERT_NE(completer, nullptr);
    QAbstractItemView* popup = completer->popup();
    ASSERT_EQ(popup->model()->rowCount(), 1);
    popup->setCurrentIndex(popup->model()->index(0, 0));
    QTest::keyClick(popup, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Cell(1, kColPGN), "126720");
    // The PGN cell holds just the number, so the mnemonic is what records which variant was
    // picked.
    EXPECT_EQ(Cell(1, kColMnemonic), "Airmar: True Wind Options");
    EXPECT_EQ(dlg->table().Cell(1, kColFastPacket), "Y");
}

TEST_F(ReceiveCatalogTest, TypedPgnIsOfferedAndFillKeepsWhatWasTyped) {
    Show();
    auto* fill = Find<QPushButton>("Btn_FillCatalog");
    EXPECT_EQ(fill->text(), "Fill from catalog");
    Select(1);
    EXPECT_FALSE(fill->isEnabled());

    // 0x1F805 is 129029, so the row must fill as a 43-byte fast packet although the number was
    // typed in hexadecimal.
    Edit(1, kColPGN, "0x1F805");
    EXPECT_TRUE(Status().contains("<a href=\"fill\">Fill from catalog</a>"))
        << Status().toStdString();
    EXPECT_TRUE(fill->isEnabled());
    // The offer's link does what the button does.
    emit Find<QLabel>("L_Pgn_Status")->linkActivated("fill");
    EXPECT_EQ(dlg->table().Row(1).FastPacket, "Y");
    EXPECT_EQ(Cell(1, kColNumBytes), "43");
    EXPECT_FALSE(Status().contains("href")) << Status().toStdString();
    EXPECT_FALSE(fill->isEnabled());

    // A row with cells of its own: no offer, and the button fills only the empty cells.
    Edit(2, kColPGN, "126996");
    Edit(2, kColStartByte, "100");
    Edit(2, kColMnemonic, "mine");
    Select(2);
    EXPECT_FALSE(Status().contains("href"));
    ASSERT_TRUE(fill->isEnabled());
    fill->click();
    const ReceiveEntry row = dlg->table().Row(2);
    EXPECT_EQ(row.StartByte, "100");
    // A fast packet carries at most 223 bytes, so a window that starts at byte 100 has room for
    // 223 - 100 + 1 = 124. The count depends on the Start Byte the user typed, not on the catalog
    // alone.
    EXPECT_EQ(row.NByte, "124"); // what fast packet can carry from byte 100
    EXPECT_EQ(row.Mnemonic, "mine");
    EXPECT_EQ(row.FastPacket, "Y");

    // Unknown and invalid numbers have nothing to fill.
    Edit(3, kColPGN, "131071");
    Select(3);
    EXPECT_FALSE(fill->isEnabled());
    EXPECT_FALSE(Status().contains("href"));
}

TEST_F(ReceiveCatalogTest, MeterUsesTheCheckTotalAndIsMarkedOverTheLimit) {
    // One multi-frame row of 1785 bytes and 26 rows without a byte count, which take 8 each: 1785
    // + 208 = 1993, seven short of the limit. The sources run from 2 to 27, so no two of these
    // rows are duplicates.
    std::vector<ReceiveEntry> rows{Entry("65240", "1", "Y", "N", "1", "1785")};
    for (int i = 0; i < 26; ++i)
        rows.push_back(Entry("59904", std::to_string(i + 2).c_str(), "N", "N", "", ""));
    Rows(rows);
    Show();
    EXPECT_EQ(Receive_Buffer_Total(dlg->table()), 1785 + 26 * 8);
    EXPECT_EQ(Meter()->format(), "1993 / 2000 bytes");
    EXPECT_FALSE(Meter()->property("overLimit").toBool());

    // One more 8-byte row gives 1993 + 8 = 2001, the smallest overrun these rows can make.
    Edit(28, kColPGN, "59904");
    Edit(28, kColSourceAddress, "99");
    EXPECT_EQ(Meter()->format(), "2001 / 2000 bytes: over the limit");
    EXPECT_TRUE(Meter()->property("overLimit").toBool());
    // The bar stops at its maximum of 2000 while the text gives the true total, so the overrun has
    // to be read from the text or the overLimit property.
    EXPECT_EQ(Meter()->value(), 2000);
    // The OK check agrees.
    MessageBox::clear();
    dlg->Btn_OKClick();
    EXPECT_TRUE(MessageBox::lastShown().endsWith(Text(kTextBufferFull)));

    dlg->model()->Delete_Row(28);
    EXPECT_EQ(Meter()->format(), "1993 / 2000 bytes");
    EXPECT_FALSE(Meter()->property("overLimit").toBool());
}

TEST_F(ReceiveCatalogTest, WarningsStandBesideTheirRowsAndNeverBlockSaving) {
    Rows({Entry("129029", "1", "N", "Y", "1", "43"), Entry("130306", "1", "N", "N", "1", "8")});
    Show();
    auto* count = Find<QLabel>("L_Warnings");
    // Asked relative to the dialog, so the answer is about the label itself and holds even when
    // the dialog is not on the screen.
    EXPECT_FALSE(count->isVisibleTo(dlg.get()));
    EXPECT_FALSE(Marked(1));

    // Unticking the fast-packet box of the 43-byte PGN.
    Select(1, kColFastPacket);
    Tick(1, kColFastPacket, false);
    EXPECT_TRUE(Marked(1));
    EXPECT_FALSE(Marked(2));
    EXPECT_TRUE(Status().contains("<b>Warning:</b> row 1: PGN 129029 (GNSS Position Data) is "
                                  "sent as fast packet; read as a single frame, data beyond 8 "
                                  "bytes is lost"))
        << Status().toStdString();
    EXPECT_TRUE(At(1, kColPGN).data(Qt::ToolTipRole).toString().contains("Warning: row 1:"));
    EXPECT_TRUE(count->isVisibleTo(dlg.get()));
    EXPECT_EQ(count->text(), "1 warning");

    // A duplicate marks both of its rows.
    Edit(3, kColPGN, "130306");
    Edit(3, kColSourceAddress, "1");
    EXPECT_TRUE(Marked(2));
    EXPECT_TRUE(Marked(3));
    // Warnings are counted, not marked rows: three rows are marked, but the duplicate pair is one
    // warning and the unticked box the other.
    EXPECT_EQ(count->text(), "2 warnings");

    // OK saves all the same.
    MessageBox::clear();
    dlg->Btn_OKClick();
    EXPECT_TRUE(MessageBox::shown().isEmpty());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    // Reads the file back, which shows that the rows with warnings were written too and not
    // dropped.
    EXPECT_EQ(Read_RCobDef(st.RCobDefFile).rows.size(), 3u);

    // Mending the row removes its mark.
    Show();
    Tick(1, kColFastPacket, true);
    // Changing the source of row 3 ends the duplicate, so the mark must also leave row 2, which
    // was not edited itself.
    Edit(3, kColSourceAddress, "2");
    EXPECT_FALSE(Marked(1));
    EXPECT_FALSE(Marked(2));
    EXPECT_FALSE(count->isVisibleTo(dlg.get()));
}

} // namespace
} // namespace cf::ui::test

namespace cf::ui::test {
namespace {

// However narrow the PGN column, the list shows the number, the whole name and the framing of
// each line, and stays on the screen.
TEST_F(ReceiveCatalogTest, CompleterListIsWideEnoughForWholeNames) {
    Show();
    for (int width : {30, 65}) {
        Grid()->setColumnWidth(kColPGN, width);
        Select(1);
        Grid()->edit(At(1, kColPGN));
        auto* editor = Grid()->findChild<QLineEdit*>("E_PGN_Cell");
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, "position"); // long names: "GNSS Position Data", ...
        auto* delegate = qobject_cast<PgnCellDelegate*>(Grid()->itemDelegateForColumn(kColPGN));
        ASSERT_NE(delegate, nullptr);
        QCompleter* completer = delegate->Completer();
        ASSERT_NE(completer, nullptr);
        QAbstractItemView* popup = completer->popup();
        ASSERT_TRUE(popup->isVisible()) << "column width " << width;
        const QFontMetrics fm(popup->font());
        int longest = 0;
        for (int r = 0; r < popup->model()->rowCount(); ++r) {
            const QString line = popup->model()->index(r, 0).data().toString();
            EXPECT_TRUE(line.endsWith(")")) << line.toStdString(); // the framing closes it
            longest = std::max(longest, fm.horizontalAdvance(line));
        }
        // The viewport leaves out the frame and any scroll bar, so this is the width a line really
        // has; the popup's own width could pass with names still cut off.
        EXPECT_GE(popup->viewport()->width(), longest) << "column width " << width;
        const QRect screen = popup->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(popup->geometry())) << "column width " << width;
        QTest::keyClick(editor, Qt::Key_Escape);
        // Qt deletes a closed editor later, and processEvents() alone may not carry that out. Were
        // the old line edit still there, findChild in the next round could return it instead of
        // the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the editor is gone
    }
}

// A row filled from the catalog or by picking in the completer saves the same boxes and time as
// a row learned from a bus log; a value already there stays.
TEST_F(ReceiveCatalogTest, FilledRowsGetTheBoxesAndTimeOfALearnedRow) {
    Show();
    Edit(1, kColPGN, "130306");
    Edit(2, kColPGN, "129029");
    // Row 2 gets its request box and time before the fill, row 1 gets neither; the fill must
    // complete the one and respect the other.
    Tick(2, kColOnRequest, true);
    Edit(2, kColTime, "250");
    auto* fill = Find<QPushButton>("Btn_FillCatalog");
    for (int row : {1, 2}) {
        Select(row);
        ASSERT_TRUE(fill->isEnabled()) << row;
        fill->click();
    }
    const ReceiveEntry one = dlg->table().Row(1), two = dlg->table().Row(2);
    // Row 1 shows the values a fill supplies: both boxes "N" and a time of 1000. Row 2 gets just
    // the missing "N" for Delete and keeps its "Y" and 250.
    EXPECT_EQ(std::vector<std::string>({one.Delete, one.OnRequest, one.OnReq_Time}),
              std::vector<std::string>({"N", "N", "1000"}));
    EXPECT_EQ(std::vector<std::string>({two.Delete, two.OnRequest, two.OnReq_Time}),
              std::vector<std::string>({"N", "Y", "250"}));
}

} // namespace
} // namespace cf::ui::test
