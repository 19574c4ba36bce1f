/*
 * Drives the communication settings dialog through its child widgets, found by object name, and
 * checks the outcome in the settings file, the recorded message boxes and the widgets' geometry.
 * One dialog is built per test and can be shown several times; a showing loads the file, or offers
 * defaults when there is none, and starts unchanged. Answers to questions are queued before the
 * action that asks them, because the click or key press returns only after the question is
 * answered. The checks cover saving, refused values, closing, layout and the warning marks.
 */
#include "support/ui/EditorTestSupport.h"

#include "core/workspace/ParGenFile.h"
#include "ui/editors/ParGenDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <functional>

namespace cf::ui::test {
namespace {

class ParGenDialogTest : public EditorFixture {
protected:
    // The base fixture goes first, since the dialog is built on the state it prepares.
    void SetUp() override {
        EditorFixture::SetUp();
        dlg = std::make_unique<TFParGen>(st);
    }
    // The dialog works on the fixture's st, so it is destroyed before the base class tears down.
    void TearDown() override {
        dlg.reset();
        EditorFixture::TearDown();
    }

    template <class W> W* Child(const char* name) { return Find_Child<W>(dlg.get(), name); }
    void Type(const char* field, const char* text) { Child<QLineEdit>(field)->setText(text); }
    // The events are processed so that the tests see the dialog as shown and laid out. Showing it
    // again after it was closed or hidden reloads the file, which several tests use to start
    // afresh.
    void Show() {
        dlg->show();
        QCoreApplication::processEvents();
    }
    // The rectangle is relative to the widget's parent: a group's is in dialog coordinates, a
    // field's in those of its group. Comparing the two needs the group's top added.
    QRect Geometry(const char* name) { return Child<QWidget>(name)->geometry(); }

    std::unique_ptr<TFParGen> dlg;
};

TEST_F(ParGenDialogTest, MissingFileShowsTheDefaults) {
    Show();
    // The file's defaults, but for the data time-out the serial device's bank.bin holds whole.
    ParGenSettings offered;
    offered.TimeOut_Data = "255";
    // The same expectation is held against the dialog and New_Configuration_Settings(), so the
    // values offered for a missing file cannot drift apart from those of a new configuration.
    EXPECT_EQ(dlg->Settings(), offered);
    EXPECT_EQ(New_Configuration_Settings(), offered);
    EXPECT_EQ(Child<QComboBox>("CB_Baud_NMEA2000")->currentText(), "250K");
    EXPECT_EQ(Child<QComboBox>("CB_Eth_Protocol")->currentText(), "UDP");
    EXPECT_EQ(Child<QLabel>("L_SW_Code")->text(), "CF40718");
    EXPECT_EQ(dlg->windowTitle(), Text(kTxCommTitle));
    EXPECT_FALSE(dlg->Is_Change());
    EXPECT_TRUE(MessageBox::shown().isEmpty());
}

TEST_F(ParGenDialogTest, SaveWritesExactlyTheTextsTyped) {
    Show();
    Child<QComboBox>("CB_Baud_NMEA2000")->setCurrentIndex(8);
    // A leading blank and a plus sign pass the check, and the text is saved with them, not as the
    // number 20.
    Type("E_TO_NMEA2000", " +20");
    Child<QCheckBox>("CB_En_Peer_NMEA2000")->setChecked(true);
    Type("E_NMEA2000_DevID", "not checked for type 0");
    Type("E_NMEA2000_FilterFECA", "abc"); // filter off: not checked
    // The octets take hexadecimal in several spellings: $C0 is 192 and 0xFF is 255. They too are
    // saved as typed.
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
    // Starts from the plain defaults and changes just what was typed, so a field the dialog
    // altered by itself would show up in the byte comparison below.
    ParGenSettings expected;
    expected.BaudRateCAN = 8;
    expected.TimeOut_Data = " +20";
    expected.Peer_to_Peer = true;
    expected.NMEA2000_DEVICE_ID = "not checked for type 0";
    expected.TimeOut_FECA = "abc";
    expected.IP = {"$C0", "168", "0", "0xFF"};
    expected.SN = {"255", "255", "255", "X0"};
    expected.GAT = {"300", "168", "0", "1"};
    expected.PORT = "0";
    expected.Protocol = 1;
    EXPECT_EQ(Contents(st.ParGenFile), ParGen_Bytes(expected));

    // The next showing reads back what was written.
    Show();
    // Loading keeps the spelling as well: " +20" and "$C0" come back as text, so opening and
    // saving again does not rewrite them.
    EXPECT_EQ(dlg->Settings(), expected);
}

TEST_F(ParGenDialogTest, FailedCheckShowsItsMessageAndLeavesTheFileUntouched) {
    const std::string original = ParGen_Bytes(ParGenSettings{});
    Write(st.ParGenFile, original);
    // feca is the state of the FECA filter box and device the index of the device type. Both
    // matter to the outcome: the FECA time is checked only with the filter on, its limit depends
    // on the type, and the device ID is checked only for type 1.
    struct Case {
        const char* field;
        const char* text;
        bool feca;
        int device;
        int message;
    };
    // Several values sit just past a limit: 65536 is one more than a 16-bit port can hold, and
    // 10001 is refused for type 1. "255 " fails for its trailing blank, although a leading blank
    // is accepted in the time-out.
    const Case cases[] = {
        {"E_TO_NMEA2000", "100001", false, 0, kTxErrTimeOutData},
        {"E_NMEA2000_FilterFECA", "5000", true, 0, kTxErrFecaOther},
        {"E_NMEA2000_FilterFECA", "10001", true, 1, kTxErrFecaType1},
        {"E_NMEA2000_DevID", "240", false, 1, kTxErrDeviceId},
        {"E_IP4", "255 ", false, 0, kTxErrIp4},
        {"E_PORT", "65536", false, 0, kTxErrPort},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Each case reloads the untouched file, so the bad value of the case before cannot be the
        // one that is reported.
        Show();
        Child<QComboBox>("CB_Select_Device")->setCurrentIndex(c.device);
        Child<QCheckBox>("CB_NMEA2000_FilterFECA")->setChecked(c.feca);
        Type(c.field, c.text);
        MessageBox::clear();
        Child<QPushButton>("Btn_OK")->click();
        // Comparing the whole list also proves that one refused value gives one message, not a
        // series of them.
        EXPECT_EQ(MessageBox::shown(), QStringList{Text(c.message)});
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(Child<QLineEdit>(c.field)->text(), c.text); // values stay as typed
        EXPECT_EQ(Contents(st.ParGenFile), original);
        // The refusal left the dialog open. It has to be hidden for the next Show() to be a new
        // showing, and hide() does so without the question that closing after a change would
        // raise.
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
    // The path is changed after SetUp built the dialog and still takes effect, so the dialog looks
    // it up in st when it needs it. The folder does not exist, which makes the write fail.
    st.ParGenFile = dir + "/missing-folder/ParGen.xml";
    Show();
    Child<QPushButton>("Btn_OK")->click();
    ASSERT_EQ(MessageBox::shown().size(), 1);
    EXPECT_TRUE(MessageBox::lastShown().contains("missing-folder"));
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(ParGenDialogTest, FileNotWellFormedIsReportedWhenShownAndTheDialogOpens) {
    // PORT is still open when the root's end tag comes, so the text cannot be parsed as XML.
    Write(st.ParGenFile, "<GeneralParameter><PORT>1</GeneralParameter>");
    Show();
    ASSERT_EQ(MessageBox::shown().size(), 1);
    EXPECT_TRUE(MessageBox::lastShown().contains("ParGen.xml"));
    EXPECT_TRUE(dlg->isVisible());
    // An unreadable file falls back to the plain defaults, with a time-out of 1000, and not to the
    // 255 offered when there is no file.
    EXPECT_EQ(dlg->Settings(), ParGenSettings{});
}

TEST_F(ParGenDialogTest, CancelAsksOnlyAfterAChange) {
    Show();
    Child<QPushButton>("Btn_Cancel")->click();
    EXPECT_TRUE(MessageBox::shown().isEmpty());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_FALSE(dlg->isVisible());

    // Selecting the other device type counts as a change.
    Show();
    Child<QComboBox>("CB_Select_Device")->setCurrentIndex(1);
    EXPECT_TRUE(dlg->Is_Change());
    // false answers No and true answers Yes to the next question.
    MessageBox::queueAnswer(false);
    Child<QPushButton>("Btn_Cancel")->click();
    EXPECT_EQ(MessageBox::shown(), QStringList{Text(kTxExitWithoutSaving)});
    EXPECT_TRUE(dlg->isVisible());

    // Escape goes the way of Cancel, question included.
    MessageBox::queueAnswer(false);
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    // The list was not cleared since the Cancel click, so the second entry is the question Escape
    // raised.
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
    // QRect::bottom() is top + height - 1, so bottom() + 1 is the first pixel row below a widget.
    // The 6 after it is the gap between two groups.
    EXPECT_EQ(n2kType0.top(), dev.bottom() + 1 + 6);
    // The field's bottom is relative to the group, so the group's top is added. For type 0 the
    // FECA field is the lowest one and the group ends 15 pixels below it.
    EXPECT_EQ(n2kType0.bottom() + 1,
              Geometry("GB_NMEA2000").top() + Geometry("E_NMEA2000_FilterFECA").bottom() + 1 + 15);

    // Reads the geometry afresh at each call, so the same distances can be checked before and
    // after the device type changes the height of the group above.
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
    // With type 1 the device ID is the lowest field. It starts at 157 inside the group, so the
    // height is 157, the field's own height and the same margin of 15.
    EXPECT_EQ(n2kType1.height(), 157 + Geometry("E_NMEA2000_DevID").height() + 15);
    EXPECT_GT(n2kType1.height(), n2kType0.height());
    checkBelowNmea();
}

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
    // A collapsed group keeps a strip of 26 pixels, so the window loses the rest of its height. A
    // group 200 high would shorten it by 174.
    EXPECT_EQ(dlg->height(), fullHeight - (n2kOpen.height() - 26));

    // The state survives the next showing; expanding restores the full height.
    dlg->hide();
    Show();
    EXPECT_FALSE(dlg->GB_NMEA2000_Visible());
    Child<QToolButton>("Btn_NMEA2000_Expande")->click();
    EXPECT_TRUE(dlg->GB_NMEA2000_Visible());
    // The whole rectangle is compared, so expanding must restore position and width as well as
    // height.
    EXPECT_EQ(Geometry("GB_NMEA2000"), n2kOpen);
    EXPECT_EQ(dlg->height(), fullHeight);

    // The device and Ethernet groups collapse the same way.
    Child<QToolButton>("Btn_Select_Device_Collapse")->click();
    EXPECT_FALSE(Child<QComboBox>("CB_Select_Device")->isVisible());
    Child<QToolButton>("Btn_Ethernet_Collapse")->click();
    EXPECT_FALSE(Child<QLabel>("L_Eth_IP")->isVisible());
    EXPECT_EQ(Geometry("GB_Ethernet").height(), 26);
    // The NMEA2000 group is open again here, so only two groups count: the device group gives up
    // 58 - 26 = 32 pixels, and the Ethernet group its open height less 26.
    EXPECT_EQ(dlg->height(), fullHeight - (58 - 26) - (ethOpen.height() - 26));
}

TEST_F(ParGenDialogTest, DotMovesToTheNextOctetField) {
    Show();
    dlg->activateWindow();
    // Keyboard focus needs an active window. Without this wait the focusWidget() checks below
    // could fail for reasons that have nothing to do with the dot.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get(), 2000));
    auto* ip4 = Child<QLineEdit>("E_IP4");
    ip4->setFocus();
    ip4->clear();
    QTest::keyClicks(ip4, "12.");
    EXPECT_EQ(ip4->text(), "12");
    // The step crosses from the last octet of the address to the first of the subnet mask, so the
    // order of fields runs on over the rows. The dot itself reaches neither field.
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

// Every way of closing without saving asks kTxExitWithoutSaving after a change, as Cancel does: No
// keeps the dialog open with the values typed, Yes closes and leaves the file as it was.
TEST_F(ParGenDialogTest, EveryWayOfClosingAsksAfterAChange) {
    // The lambdas look up dlg when they run, and one dialog serves all three ways in turn, so each
    // way must leave it closed for the next.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Cancel", [&] { Child<QPushButton>("Btn_Cancel")->click(); }},
        {"Escape", [&] { QTest::keyClick(dlg.get(), Qt::Key_Escape); }},
        {"title bar", [&] { dlg->close(); }},
    };
    // A file on disk gives the comparison after Yes something to hold against: a close that saved
    // would put port 502 into it.
    ASSERT_FALSE(Write_ParGen(ParGenSettings{}, st.ParGenFile));
    const std::string original = Contents(st.ParGenFile);
    for (const auto& [way, close] : ways) {
        SCOPED_TRACE(way);
        Show();
        close(); // unchanged: closes without a word
        EXPECT_TRUE(MessageBox::shown().isEmpty());
        EXPECT_FALSE(dlg->isVisible());

        Show();
        Type("E_PORT", "502");
        MessageBox::queueAnswer(false);
        close();
        EXPECT_EQ(MessageBox::shown(), QStringList{Text(kTxExitWithoutSaving)});
        ASSERT_TRUE(dlg->isVisible());
        EXPECT_EQ(Child<QLineEdit>("E_PORT")->text(), "502");
        MessageBox::queueAnswer(true);
        close();
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(dlg->result(), QDialog::Rejected);
        EXPECT_EQ(Contents(st.ParGenFile), original);
        // Without this the next way would find this way's questions in the list and fail its check
        // for a silent close.
        MessageBox::clear();
    }
}

// OK asks before writing over a settings file that someone else wrote since the dialog showed
// it; No keeps the dialog open and the other writer's file.
TEST_F(ParGenDialogTest, OkAsksBeforeWritingOverAFileChangedOnDisk) {
    ParGenSettings theirs;
    theirs.PORT = "502";
    // meanwhile runs between the showing and OK and plays the other writer. asks tells whether OK
    // must raise the question. answer is the reply queued and also the expected end: true means
    // the dialog's values are saved and it closes, which holds for the two cases without a
    // question too.
    const struct {
        const char* what;
        bool fileBefore;
        std::function<void()> meanwhile;
        bool asks;
        bool answer;
    } cases[] = {
        {"untouched", true, [] {}, false, true},
        {"no file, still none", false, [] {}, false, true},
        {"rewritten, No", true, [&] { ASSERT_FALSE(Write_ParGen(theirs, st.ParGenFile)); }, true,
         false},
        {"rewritten, Yes", true, [&] { ASSERT_FALSE(Write_ParGen(theirs, st.ParGenFile)); }, true,
         true},
        {"created, No", false, [&] { ASSERT_FALSE(Write_ParGen(theirs, st.ParGenFile)); }, true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets up its own starting state, because the case before may have left a file,
        // and whether one existed at the showing is part of what is tested.
        std::filesystem::remove(st.ParGenFile);
        if (c.fileBefore) ASSERT_FALSE(Write_ParGen(ParGenSettings{}, st.ParGenFile));
        Show();
        Type("E_PORT", "7000");
        c.meanwhile();
        // Read after the other writer is done, so after No the file must still hold exactly these
        // bytes.
        const std::string onDisk = Contents(st.ParGenFile);
        MessageBox::clear();
        MessageBox::queueAnswer(c.answer);
        Child<QPushButton>("Btn_OK")->click();
        EXPECT_EQ(MessageBox::shown(),
                  c.asks ? QStringList{"ParGen.xml was changed on disk after this window showed it "
                                       "(by another program, another window or a hand edit). "
                                       "Write over it with the values shown here?"}
                         : QStringList());
        EXPECT_EQ(dlg->isVisible(), !c.answer);
        // Shown without a file, the new configuration's defaults.
        ParGenSettings mine = c.fileBefore ? ParGenSettings{} : New_Configuration_Settings();
        // The port is the one value typed; the rest must be what the showing loaded or offered.
        mine.PORT = "7000";
        EXPECT_EQ(Contents(st.ParGenFile), c.answer ? ParGen_Bytes(mine) : onDisk);
        MessageBox::clear();
        dlg->hide();
    }
}

// The warnings follow the fields as they are typed, each beside the field it concerns, and
// never stop OK.
TEST_F(ParGenDialogTest, WarningsFollowTheFieldsAndNeverBlockOk) {
    // Each case checks all of these marks, so a warning that also lights a mark elsewhere fails
    // the test.
    const char* const marks[] = {"I_Warn_TO_NMEA2000", "I_Warn_NMEA2000_FilterFECA",
                                 "I_Warn_Eth_IP",      "I_Warn_Eth_SM",
                                 "I_Warn_Eth_GAT",     "I_Warn_PORT",
                                 "I_Warn_Other"};
    const struct {
        const char* what;
        std::function<void()> edit;
        const char* mark;   // the one mark shown, nullptr for none
        const char* says;   // part of its tooltip
        const char* beside; // the field it stands beside
    } cases[] = {
        {"a time-out that fits 8 bits", [] {}, nullptr, "", ""},
        {"a time-out bank.bin cuts", [&] { Type("E_TO_NMEA2000", "1000"); }, "I_Warn_TO_NMEA2000",
         "TimeOut_Data 1000 s: bank.bin keeps only its low 8 bits, so the serial update sets 232 s",
         "E_TO_NMEA2000"},
        {"the Ethernet device does not take bank.bin",
         [&] {
             // The same 1000 that is warned about for type 0 gives no mark once type 1 is
             // selected, so the warning has to be worked out again when the type changes.
             Type("E_TO_NMEA2000", "1000");
             Child<QComboBox>("CB_Select_Device")->setCurrentIndex(1);
         },
         nullptr, "", ""},
        {"gateway outside the subnet while on",
         [&] {
             Child<QCheckBox>("CB_Eth_EN_GAT")->setChecked(true);
             Type("E_GAT3", "1");
         },
         "I_Warn_Eth_GAT", "the gateway 192.168.1.1 is outside the converter's subnet", "E_GAT4"},
        {"gateway outside the subnet while off", [&] { Type("E_GAT3", "1"); }, nullptr, "", ""},
        {"gateway octet not a number while off", [&] { Type("E_GAT3", "x"); }, "I_Warn_Eth_GAT",
         "GAT3 is not a number: \"x\"; Update Device will refuse it", "E_GAT4"},
        {"mask with a gap", [&] { Type("E_SM2", "0"); }, "I_Warn_Eth_SM",
         "the subnet mask 255.0.255.0 is not contiguous", "E_SM4"},
        {"network address", [&] { Type("E_IP4", "0"); }, "I_Warn_Eth_IP",
         "is the network address of its subnet", "E_IP4"},
        {"FECA time not a number while off", [&] { Type("E_NMEA2000_FilterFECA", "abc"); },
         "I_Warn_NMEA2000_FilterFECA", "TimeOut_FECA is not a number: \"abc\"",
         "E_NMEA2000_FilterFECA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(st.ParGenFile); // each case from the defaults
        Show();
        // 255 fits 8 bits and raises no mark, so any mark seen comes from the case's own edit. The
        // 1000 used above does not fit: 1000 - 3 * 256 = 232, the number the tooltip gives.
        Type("E_TO_NMEA2000", "255");
        c.edit();
        for (const char* m : marks) {
            auto* mark = Child<QToolButton>(m);
            ASSERT_NE(mark, nullptr);
            // The std::string makes this a comparison of text, not of pointers, and the test of
            // c.mark before it keeps a null pointer out of it.
            const bool shown = c.mark && std::string(m) == c.mark;
            EXPECT_EQ(mark->isVisible(), shown) << m;
            if (shown) {
                EXPECT_TRUE(mark->toolTip().contains(c.says)) << mark->toolTip().toStdString();
                // Just right of the field, on its line.
                const QRect field = Child<QWidget>(c.beside)->geometry();
                // Positions are relative to the parent, so the comparisons below mean something
                // only when mark and field share one.
                EXPECT_EQ(mark->parentWidget(), Child<QWidget>(c.beside)->parentWidget());
                EXPECT_GT(mark->geometry().left(), field.right());
                EXPECT_LT(mark->geometry().left(), field.right() + 6);
                EXPECT_LE(std::abs(mark->geometry().center().y() - field.center().y()), 2);
            }
        }
        Child<QPushButton>("Btn_OK")->click();
        EXPECT_TRUE(MessageBox::shown().isEmpty()) << MessageBox::lastShown().toStdString();
        EXPECT_FALSE(dlg->isVisible());
        MessageBox::clear();
    }

    // Key by key: the mark comes with the last digit of a broadcast address and goes again.
    Show();
    // This showing loads the file the last case saved. Its odd FECA time does not concern the
    // address, which is still in 192.168.0, so the address mark starts hidden.
    auto* ip4 = Child<QLineEdit>("E_IP4");
    auto* mark = Child<QToolButton>("I_Warn_Eth_IP");
    ip4->clear();
    QTest::keyClicks(ip4, "25");
    EXPECT_FALSE(mark->isVisible());
    QTest::keyClicks(ip4, "5");
    EXPECT_TRUE(mark->isVisible());
    EXPECT_TRUE(mark->toolTip().contains("192.168.0.255 is the broadcast address"));
    QTest::keyClick(ip4, Qt::Key_Backspace);
    EXPECT_FALSE(mark->isVisible());
}

// A value the check refuses is marked as it is typed, beside the warnings about the others.
TEST_F(ParGenDialogTest, RefusedValuesAreMarkedAtOnceAndTheOtherWarningsStay) {
    Show();
    Type("E_TO_NMEA2000", "255");
    Child<QCheckBox>("CB_Eth_EN_GAT")->setChecked(true);
    Type("E_GAT3", "1"); // the gateway outside the subnet
    auto* ip4 = Child<QLineEdit>("E_IP4");
    auto* ipMark = Child<QToolButton>("I_Warn_Eth_IP");
    auto* gatMark = Child<QToolButton>("I_Warn_Eth_GAT");
    ASSERT_TRUE(gatMark->isVisible());
    ip4->clear();
    // Typed key by key to show that the mark follows the text: 30 is a valid octet, and the next 0
    // makes it 300, above 255.
    QTest::keyClicks(ip4, "30");
    EXPECT_FALSE(ipMark->isVisible());
    EXPECT_FALSE(ip4->property("cf_refused_value").toBool());
    QTest::keyClicks(ip4, "0");
    EXPECT_TRUE(ipMark->isVisible());
    EXPECT_TRUE(ipMark->toolTip().contains(Text(kTxErrIp4))) << ipMark->toolTip().toStdString();
    EXPECT_TRUE(ip4->property("cf_refused_value").toBool());
    EXPECT_EQ(ip4->toolTip(), Text(kTxErrIp4));
    // The neighbouring octet serves as the reference for the normal background, so no colour is
    // fixed here.
    EXPECT_NE(ip4->palette().color(QPalette::Base),
              Child<QLineEdit>("E_IP3")->palette().color(QPalette::Base));
    // The gateway's warning needs only the network part, which 300 does not touch.
    EXPECT_TRUE(gatMark->isVisible());
    EXPECT_TRUE(gatMark->toolTip().contains("is outside the converter's subnet"))
        << gatMark->toolTip().toStdString();
    // A field without a mark of its own (the device ID, type 1) is marked in the title strip.
    Child<QComboBox>("CB_Select_Device")->setCurrentIndex(1);
    // 240 is refused only for type 1, so the type is selected first.
    Type("E_NMEA2000_DevID", "240");
    EXPECT_TRUE(Child<QToolButton>("I_Warn_Other")->toolTip().contains(Text(kTxErrDeviceId)));
    EXPECT_TRUE(Child<QLineEdit>("E_NMEA2000_DevID")->property("cf_refused_value").toBool());
    // Put right, the marks go; OK still reports the first value refused.
    QTest::keyClick(ip4, Qt::Key_Backspace);
    EXPECT_FALSE(ipMark->isVisible());
    EXPECT_FALSE(ip4->property("cf_refused_value").toBool());
    EXPECT_EQ(ip4->toolTip(), "");
    Child<QPushButton>("Btn_OK")->click();
    // The address is back to 30 and passes, which leaves the device ID as the first refused value.
    // The gateway's warning is still due but is not reported, since warnings do not stop OK.
    EXPECT_EQ(MessageBox::shown(), QStringList{Text(kTxErrDeviceId)});
    EXPECT_TRUE(dlg->isVisible());
}

// A configuration without settings is offered defaults its device type does not warn about; a
// file keeps its own values, and the warning says what to use.
TEST_F(ParGenDialogTest, NewConfigurationStartsWithoutAWarning) {
    Show();
    EXPECT_EQ(Child<QLineEdit>("E_TO_NMEA2000")->text(), "255");
    EXPECT_TRUE(dlg->Warnings().empty());
    for (const char* m : {"I_Warn_TO_NMEA2000", "I_Warn_Other"})
        EXPECT_FALSE(Child<QToolButton>(m)->isVisible()) << m;
    Child<QPushButton>("Btn_OK")->click();
    ParGenSettings written;
    written.TimeOut_Data = "255";
    EXPECT_EQ(Contents(st.ParGenFile), ParGen_Bytes(written));

    // A file that holds 1000 keeps it, and the warning names the value to use.
    ASSERT_FALSE(Write_ParGen(ParGenSettings{}, st.ParGenFile));
    Show();
    EXPECT_EQ(Child<QLineEdit>("E_TO_NMEA2000")->text(), "1000");
    auto* mark = Child<QToolButton>("I_Warn_TO_NMEA2000");
    EXPECT_TRUE(mark->isVisible());
    EXPECT_TRUE(mark->toolTip().endsWith("use at most 255 s")) << mark->toolTip().toStdString();
    dlg->hide();
}

} // namespace
} // namespace cf::ui::test
