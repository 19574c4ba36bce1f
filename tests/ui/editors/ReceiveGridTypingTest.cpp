// Typing into the receive grid, offscreen with the editor as the active window: whichever way a
// cell became the current one (a click, the keyboard, "Fill from catalog", Insert Row, an import,
// the PGN completer's Escape), the keys go into that cell at once and every value typed stays in
// the cell it was typed in. Qt's "commitData called with an editor that does not belong to this
// view" fails the test (see Widgets.h).

#include "support/ui/ReceiveEditorSupport.h"
#include "support/ui/WindowTestSupport.h"

#include "ui/buslog/BusLogImportDialog.h"
#include "ui/editors/PgnCellDelegate.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace cf::ui::test {
namespace {

const std::string kBoatLog = std::string(CF_TEST_DATA) + "/buslog/boat.candump";

class ReceiveGridTyping : public ReceiveEditorFixture {
protected:
    void SetUp() override {
        ReceiveEditorFixture::SetUp();
        savedPicker_ = TFImport_Bus_Log::Pick_Log_File;
        TFImport_Bus_Log::Pick_Log_File = [](QWidget*, const AppState&) {
            return QString::fromStdString(kBoatLog);
        };
    }
    void TearDown() override {
        TFImport_Bus_Log::Pick_Log_File = savedPicker_;
        ReceiveEditorFixture::TearDown();
    }

    void Open() {
        Show();
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get(), 2000));
    }
    // Keys as the user's keyboard sends them: to an open popup list, else to the focus widget.
    static void Key(Qt::Key key) {
        QWidget* target = QApplication::activePopupWidget();
        if (!target) target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "no widget takes the keys";
        QTest::keyClick(target, key);
    }
    static void Type(const QString& text) {
        for (QChar c : text) {
            QWidget* target = QApplication::activePopupWidget();
            if (!target) target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr) << "no widget takes the keys";
            QTest::keyClicks(target, QString(c));
        }
    }
    void Click_Cell(int row, int column) {
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {},
                          Grid()->visualRect(At(row, column)).center());
    }
    void Click(const char* button) {
        QTest::mouseClick(Find_Child<QPushButton>(dlg.get(), button), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    QCompleter* Completer() {
        auto* delegate = qobject_cast<PgnCellDelegate*>(Grid()->itemDelegateForColumn(kColPGN));
        return delegate ? delegate->Completer() : nullptr;
    }

private:
    std::function<QString(QWidget*, const AppState&)> savedPicker_;
};

TEST_F(ReceiveGridTyping, EveryWayOfChoosingACellTakesTypingAtOnce) {
    struct Case {
        const char* how;
        std::vector<ReceiveEntry> rows;
        std::function<void()> choose; // leaves the cell to type into current
        int row, column;              // the cell the typing must land in
    };
    const Case cases[] = {
        {"click", {}, [this] { Click_Cell(3, kColSourceAddress); }, 3, kColSourceAddress},
        {"keyboard",
         {},
         [] {
             Key(Qt::Key_Right);
             Key(Qt::Key_Down);
         },
         2,
         kColSourceAddress},
        {"after Fill from catalog disabled its button",
         {Entry("130306", "", "", "", "", "", "")},
         [this] {
             Click_Cell(1, kColSourceAddress);
             Click("Btn_FillCatalog");
             EXPECT_FALSE(Find_Child<QPushButton>(dlg.get(), "Btn_FillCatalog")->isEnabled());
             EXPECT_EQ(dlg->table().Row(1).NByte, "8"); // the fill did happen
         },
         1,
         kColSourceAddress},
        {"after Insert Row",
         {Entry("130306", "1")},
         [this] {
             Click_Cell(1, kColSourceAddress);
             Click("Btn_InsRow");
         },
         1,
         kColSourceAddress},
        {"after an import",
         {Entry("130306", "1")},
         [this] {
             On_Modal([](QDialog* d) {
                 auto* import = qobject_cast<TFImport_Bus_Log*>(d);
                 ASSERT_NE(import, nullptr);
                 for (std::size_t i = 0; i < import->Proposals().size(); ++i)
                     if (import->Set_Ticked(i, true)) break;
                 import->Add_Button()->click();
             });
             Click("Btn_ImportBusLog");
             dlg->activateWindow(); // back from the import, as the desktop does
             ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get(), 2000));
             ASSERT_EQ(dlg->table().Used_Rows(), 2);
             Key(Qt::Key_Right); // from the first added row's PGN to its source address
         },
         2,
         kColSourceAddress},
        {"after Escape closed the PGN list",
         {},
         [this] {
             Click_Cell(4, kColPGN);
             Type("wind");
             QCompleter* completer = Completer();
             ASSERT_NE(completer, nullptr);
             ASSERT_TRUE(completer->popup()->isVisible());
             Key(Qt::Key_Escape);
             EXPECT_FALSE(completer->popup()->isVisible());
             // The cell is still being edited, with what was typed.
             auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
             ASSERT_NE(editor, nullptr);
             EXPECT_EQ(editor->objectName(), "E_PGN_Cell");
             EXPECT_EQ(editor->text(), "wind");
             editor->clear();
         },
         4,
         kColPGN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        if (!c.rows.empty()) Rows(c.rows);
        dlg = std::make_unique<TFReceive_NMEA2000_Frame>(st);
        Open();
        c.choose();
        EXPECT_TRUE(Grid()->hasFocus() || Grid()->isAncestorOf(QApplication::focusWidget()))
            << "the keys go to "
            << (QApplication::focusWidget()
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : std::string("nothing"));
        Type("42");
        Key(Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(Cell(c.row, c.column), "42");
        dlg->hide();
        std::filesystem::remove(st.RCobDefFile);
    }
}

TEST_F(ReceiveGridTyping, EachValueStaysInTheCellItWasTypedIn) {
    Rows({Entry("130306", "1")});
    Open();
    // Typed, not confirmed, then another cell clicked: the first value is committed where it was
    // typed, the next goes into the cell clicked.
    Click_Cell(1, kColSourceAddress);
    Type("5");
    Click_Cell(2, kColSourceAddress);
    Type("6");
    Click_Cell(1, kColMnemonic);
    Type("Wind");
    Key(Qt::Key_Tab); // commits and moves on
    QCoreApplication::processEvents();
    EXPECT_EQ(Cell(1, kColSourceAddress), "5");
    EXPECT_EQ(Cell(2, kColSourceAddress), "6");
    EXPECT_EQ(Cell(1, kColMnemonic), "Wind");
    EXPECT_EQ(Cell(1, kColPGN), "130306");

    // A PGN picked from the list lands in its own cell (Enter on the list commits no list).
    Click_Cell(3, kColPGN);
    Type("wind");
    QCompleter* completer = Completer();
    ASSERT_NE(completer, nullptr);
    ASSERT_TRUE(completer->popup()->isVisible());
    completer->popup()->setCurrentIndex(completer->popup()->model()->index(0, 0));
    Key(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Cell(3, kColPGN), "130306");

    // After the pick, the next cell clicked takes the typing. (A desktop gives the activation
    // back to the editor's window when the list closes; the offscreen platform leaves no window
    // active, so the test does it.)
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get(), 2000));
    Click_Cell(3, kColSourceAddress);
    Type("7");
    Key(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Cell(3, kColSourceAddress), "7");
    EXPECT_EQ(Cell(3, kColPGN), "130306");
}

} // namespace
} // namespace cf::ui::test
