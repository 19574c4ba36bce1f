/*
 * Drives the TFParGen dialog through its named child widgets and checks what it shows, stores and
 * asks. Each test gets a fresh temporary folder and a hidden dialog built on the fixture's
 * AppState. A test may write the settings file or change its path first, then calls Show(), fills
 * fields and clicks a button. Results are read from the widgets, from the file's bytes and from
 * the message boxes, which test mode records and answers from a queue.
 */
#include "EditorTestSupport.h"

#include "core/workspace/ParGenFile.h"
#include "ui/ParGenDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace cf::ui::test {
namespace {

// Adds the dialog under test to the temporary folder, default texts and file paths of
// EditorFixture.
class ParGenDialogTest : public EditorFixture {
protected:
    // The base set-up comes first because the dialog is constructed on st, which must already hold
    // its texts and file paths.
    void SetUp() override {
        EditorFixture::SetUp();
        dlg = std::make_unique<TFParGen>(st);
    }
    // The dialog goes before the base clears the recorded messages and removes the folder its file
    // path points into.
    void TearDown() override {
        dlg.reset();
        EditorFixture::TearDown();
    }

    // Matches both object name and class W, so a widget of another class under that name counts as
    // missing. EXPECT is used because ASSERT cannot appear in a function that returns a value.
    template <class W> W* Child(const char* name) {
        W* w = dlg->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Replaces the whole text without sending key events, so the dot key handling tested at the
    // end plays no part here.
    void Type(const char* field, const char* text) { Child<QLineEdit>(field)->setText(text); }
    // Processes the pending events too, so the geometry and visibility read next are those of a
    // dialog already shown.
    void Show() {
        dlg->show();
        QCoreApplication::processEvents();
    }
    // The rectangle is relative to the widget's parent: a field inside a group has to have the
    // group's top added before it compares with the group's own edges.
    QRect Geometry(const char* name) { return Child<QWidget>(name)->geometry(); }

    std::unique_ptr<TFParGen> dlg;
};

TEST_F(ParGenDialogTest, MissingFileShowsTheDefaults) {
    Show();
    EXPECT_EQ(dlg->Settings(), ParGenSettings{});
    EXPECT_EQ(Child<QComboBox>("CB_Baud_NMEA2000")->currentText(), "250K");
    EXPECT_EQ(Child<QComboBox>("CB_Eth_Protocol")->currentText(), "UDP");
    EXPECT_EQ(Child<QLabel>("L_SW_Code")->text(), "CF40718");
    EXPECT_EQ(dlg->windowTitle(), Text(90));
    EXPECT_FALSE(dlg->Is_Change());
    EXPECT_TRUE(MessageBox::shown().isEmpty());
}

// Unusual but accepted spellings must reach the file unconverted: " +20" keeps its space and sign,
// "$C0" and "0xFF" stay as they are. Values whose option is off are stored without being checked.
TEST_F(ParGenDialogTest, SaveWritesExactlyTheTextsTyped) {
    Show();
    // The list index itself is what gets saved: index 8 becomes BaudRateCAN 8, as protocol index 1
    // becomes Protocol 1 below.
    Child<QComboBox>("CB_Baud_NMEA2000")->setCurrentIndex(8);
    Type("E_TO_NMEA2000", " +20");
    Child<QCheckBox>("CB_En_Peer_NMEA2000")->setChecked(true);
    Type("E_NMEA2000_DevID", "not checked for type 0");
    Type("E_NMEA2000_FilterFECA", "abc"); // filter off: not checked
    Type("E_IP1", "$C0");
    Type("E_IP4", "0xFF");
    Type("E_SM4", "X0");
    Type("E_GAT1", "300"); // gateway off: not checked
    Type("E_PORT", "0");
    Child<QComboBox>("CB_Eth_Protocol")->setCurrentIndex(1);
    Child<QPushButton>("Btn_OK")->click();

    EXPECT_TRUE(MessageBox::shown().isEmpty()) << MessageBox::lastShown().toStdString();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_FALSE(dlg->isVisible());
    ParGenSettings expected;
    expected.BaudRateCAN = 8;
    expected.TimeOut_Data = " +20";
    expected.Peer_to_Peer = true;
    expected.NMEA2000_DEVICE_ID = "not checked for type 0";
    expected.TimeOut_FECA = "abc";
    // The octets not typed above, here 168 and 0, are the defaults the dialog was showing.
    expected.IP = {"$C0", "168", "0", "0xFF"};
    expected.SN = {"255", "255", "255", "X0"};
    expected.GAT = {"300", "168", "0", "1"};
    expected.PORT = "0";
    expected.Protocol = 1;
    EXPECT_EQ(Contents(st.ParGenFile), ParGen_Bytes(expected));

    // The next showing reads back what was written.
    Show();
    EXPECT_EQ(dlg->Settings(), expected);
}

TEST_F(ParGenDialogTest, FailedCheckShowsItsMessageAndLeavesTheFileUntouched) {
    const std::string original = ParGen_Bytes(ParGenSettings{});
    Write(st.ParGenFile, original);
    // One refused input: the field and its text, the filter and device type that make the check
    // apply, and the number of the text expected in the message box.
    struct Case {
        const char* field;
        const char* text;
        bool feca;
        int device;
        int message;
    };
    // The rules depend on the device type: a FECA time of 5000 is refused for type 0 with text
    // 114, while type 1 refuses 10001 with text 113. A trailing space, as in "255 ", is refused
    // too.
    const Case cases[] = {
        {"E_TO_NMEA2000", "100001", false, 0, 111},
        {"E_NMEA2000_FilterFECA", "5000", true, 0, 114},
        {"E_NMEA2000_FilterFECA", "10001", true, 1, 113},
        {"E_NMEA2000_DevID", "240", false, 1, 112},
        {"E_IP4", "255 ", false, 0, 118},
        {"E_PORT", "65536", false, 0, 127},
    };
    // All cases share one dialog, so each showing has to reload the file. A leftover 100001 from
    // the first case could otherwise raise its own message in the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Show();
        Child<QComboBox>("CB_Select_Device")->setCurrentIndex(c.device);
        Child<QCheckBox>("CB_NMEA2000_FilterFECA")->setChecked(c.feca);
        Type(c.field, c.text);
        MessageBox::clear();
        Child<QPushButton>("Btn_OK")->click();
        // Comparing the whole list also fails the test if a second box follows the expected one.
        EXPECT_EQ(MessageBox::shown(), QStringList{Text(c.message)});
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(Child<QLineEdit>(c.field)->text(), c.text); // values stay as typed
        EXPECT_EQ(Contents(st.ParGenFile), original);
        // Hidden directly, since Cancel would ask about the changes; show() on a dialog still
        // visible would not be a new showing.
        dlg->hide();
    }

    // Device type 1 takes the FECA time of 5000 that type 0 refuses.
    Show();
    Child<QComboBox>("CB_Select_Device")->setCurrentIndex(1);
    Child<QCheckBox>("CB_NMEA2000_FilterFECA")->setChecked(true);
    Type("E_NMEA2000_FilterFECA", "5000");
    MessageBox::clear();
    Child<QPushButton>("Btn_OK")->click();
    EXPECT_TRUE(MessageBox::shown().isEmpty());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
}

TEST_F(ParGenDialogTest, FailedWriteIsReportedAndTheDialogStaysOpen) {
    // The dialog already exists here, so it has to take the path from st when it is used, not keep
    // the one from its construction.
    st.ParGenFile = dir + "/missing-folder/ParGen.xml";
    Show();
    Child<QPushButton>("Btn_OK")->click();
    // A missing file is silent on showing, so the single message comes from the failed save.
    ASSERT_EQ(MessageBox::shown().size(), 1);
    EXPECT_TRUE(MessageBox::lastShown().contains("missing-folder"));
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(ParGenDialogTest, FileNotWellFormedIsReportedWhenShownAndTheDialogOpens) {
    Write(st.ParGenFile, "<GeneralParameter><PORT>1</GeneralParameter>");
    Show();
    ASSERT_EQ(MessageBox::shown().size(), 1);
    EXPECT_TRUE(MessageBox::lastShown().contains("ParGen.xml"));
    EXPECT_TRUE(dlg->isVisible());
    // Nothing read before the error is kept: the port stays at its default, not the 1 in the file.
    EXPECT_EQ(dlg->Settings(), ParGenSettings{});
}

TEST_F(ParGenDialogTest, CancelAsksOnlyAfterAChange) {
    Show();
    Child<QPushButton>("Btn_Cancel")->click();
    EXPECT_TRUE(MessageBox::shown().isEmpty());
    // Rejected is also the result of a dialog never closed, so the visibility check has to
    // accompany it.
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_FALSE(dlg->isVisible());

    // Selecting the other device type counts as a change.
    Show();
    Child<QComboBox>("CB_Select_Device")->setCurrentIndex(1);
    EXPECT_TRUE(dlg->Is_Change());
    // The answer is queued before the click because the question is asked and answered inside it;
    // false keeps the dialog open.
    MessageBox::queueAnswer(false);
    Child<QPushButton>("Btn_Cancel")->click();
    EXPECT_EQ(MessageBox::shown(), QStringList{Text(128)});
    EXPECT_TRUE(dlg->isVisible());

    // Escape goes the way of Cancel, question included.
    MessageBox::queueAnswer(false);
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    // The list was not cleared, so 2 means the question from Cancel plus one from Escape.
    EXPECT_EQ(MessageBox::shown().size(), 2);
    EXPECT_TRUE(dlg->isVisible());

    MessageBox::queueAnswer(true);
    Child<QPushButton>("Btn_Cancel")->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);

    // A new showing starts unchanged again.
    Show();
    EXPECT_FALSE(dlg->Is_Change());
    Child<QCheckBox>("CB_Eth_EN_GAT")->click();
    EXPECT_TRUE(dlg->Is_Change());
}

TEST_F(ParGenDialogTest, LayoutFollowsTheDeviceType) {
    Show();
    const QRect dev = Geometry("GB_select_Device");
    EXPECT_EQ(dev.topLeft(), QPoint(8, 70));
    EXPECT_EQ(dev.height(), 58);
    EXPECT_FALSE(Child<QLineEdit>("E_NMEA2000_DevID")->isVisible());
    EXPECT_FALSE(Child<QLabel>("L_NMEA2000_DevID")->isVisible());
    const QRect n2kType0 = Geometry("GB_NMEA2000");
    // QRect::bottom() is top + height - 1, hence the + 1 throughout. With top 70 and height 58 it
    // gives 127, so this group starts at 127 + 1 + 6 = 134.
    EXPECT_EQ(n2kType0.top(), dev.bottom() + 1 + 6);
    EXPECT_EQ(n2kType0.bottom() + 1,
              Geometry("GB_NMEA2000").top() + Geometry("E_NMEA2000_FilterFECA").bottom() + 1 + 15);

    // Checks distances rather than fixed positions, reading the geometry anew on each call, so it
    // holds for both device types.
    auto checkBelowNmea = [&] {
        const QRect n2k = Geometry("GB_NMEA2000");
        const QRect eth = Geometry("GB_Ethernet");
        EXPECT_EQ(eth.top(), n2k.bottom() + 1 + 6);
        EXPECT_EQ(eth.bottom() + 1, eth.top() + Geometry("CB_Eth_Protocol").bottom() + 1 + 15);
        EXPECT_EQ(Geometry("Btn_OK").top(), eth.bottom() + 1 + 13);
        EXPECT_EQ(Geometry("Btn_Cancel").top(), eth.bottom() + 1 + 13);
        EXPECT_EQ(dlg->width(), 312);
        EXPECT_EQ(dlg->height(), eth.bottom() + 1 + 54);
    };
    checkBelowNmea();

    // Device type 1 shows the device ID at once and lengthens the group to it.
    Child<QComboBox>("CB_Select_Device")->setCurrentIndex(1);
    EXPECT_TRUE(Child<QLineEdit>("E_NMEA2000_DevID")->isVisible());
    EXPECT_EQ(Geometry("E_NMEA2000_DevID").top(), 157);
    EXPECT_EQ(Geometry("L_NMEA2000_DevID").top(), 160);
    const QRect n2kType1 = Geometry("GB_NMEA2000");
    EXPECT_EQ(n2kType1.height(), 157 + Geometry("E_NMEA2000_DevID").height() + 15);
    EXPECT_GT(n2kType1.height(), n2kType0.height());
    checkBelowNmea();
}

// A collapsed group is 26 high, and the window loses exactly the difference. Geometry is read
// straight after each click, so the dialog must lay itself out within the click.
TEST_F(ParGenDialogTest, CollapsingAGroupMovesWhatIsBelowAndShortensTheWindow) {
    Show();
    const int fullHeight = dlg->height();
    const QRect n2kOpen = Geometry("GB_NMEA2000");
    const QRect ethOpen = Geometry("GB_Ethernet");
    Child<QToolButton>("Btn_NMEA2000_Collapse")->click();
    EXPECT_FALSE(dlg->GB_NMEA2000_Visible());
    EXPECT_EQ(Geometry("GB_NMEA2000").height(), 26);
    EXPECT_FALSE(Child<QComboBox>("CB_Baud_NMEA2000")->isVisible());
    EXPECT_FALSE(Child<QToolButton>("Btn_NMEA2000_Collapse")->isVisible());
    EXPECT_TRUE(Child<QToolButton>("Btn_NMEA2000_Expande")->isVisible());
    EXPECT_EQ(Geometry("GB_Ethernet").top(), Geometry("GB_NMEA2000").bottom() + 1 + 6);
    EXPECT_EQ(dlg->height(), fullHeight - (n2kOpen.height() - 26));

    // The state survives the next showing; expanding restores the full height.
    dlg->hide();
    Show();
    EXPECT_FALSE(dlg->GB_NMEA2000_Visible());
    Child<QToolButton>("Btn_NMEA2000_Expande")->click();
    EXPECT_TRUE(dlg->GB_NMEA2000_Visible());
    EXPECT_EQ(Geometry("GB_NMEA2000"), n2kOpen);
    EXPECT_EQ(dlg->height(), fullHeight);

    // The device and Ethernet groups collapse the same way.
    Child<QToolButton>("Btn_Select_Device_Collapse")->click();
    EXPECT_FALSE(Child<QComboBox>("CB_Select_Device")->isVisible());
    Child<QToolButton>("Btn_Ethernet_Collapse")->click();
    EXPECT_FALSE(Child<QLabel>("L_Eth_IP")->isVisible());
    EXPECT_EQ(Geometry("GB_Ethernet").height(), 26);
    // The NMEA2000 group is open again, so only two groups count: the device group gives up 58 -
    // 26 = 32, the Ethernet group its own height less 26.
    EXPECT_EQ(dlg->height(), fullHeight - (58 - 26) - (ethOpen.height() - 26));
}

TEST_F(ParGenDialogTest, DotMovesToTheNextOctetField) {
    Show();
    dlg->activateWindow();
    // Without an active window focusWidget() would be null and the focus checks below meaningless,
    // so the test stops here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get(), 2000));
    auto* ip4 = Child<QLineEdit>("E_IP4");
    ip4->setFocus();
    ip4->clear();
    // Every key goes to E_IP4 itself; the final dot must move the focus without being inserted in
    // either field.
    QTest::keyClicks(ip4, "12.");
    EXPECT_EQ(ip4->text(), "12");
    EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>("E_SM1"));
    EXPECT_EQ(Child<QLineEdit>("E_SM1")->text(), "255");

    // In the last field the dot is only swallowed; other fields take it.
    auto* gat4 = Child<QLineEdit>("E_GAT4");
    gat4->setFocus();
    QTest::keyClick(gat4, '.');
    EXPECT_EQ(gat4->text(), "1");
    EXPECT_EQ(QApplication::focusWidget(), gat4);
    auto* port = Child<QLineEdit>("E_PORT");
    port->setFocus();
    QTest::keyClick(port, '.');
    EXPECT_EQ(port->text(), "10001.");
}

} // namespace
} // namespace cf::ui::test
