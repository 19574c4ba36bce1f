#include "support/ui/UpdateWizardSupport.h"

#include "core/workspace/ParGenFile.h"

#include "core/update/IpAddress.h"
#include "ui/update/BootTcpDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace cf::ui::test {
namespace {

using cf::test::FakePinger;

// Each pause also stands for the time-out of the silent echo before it.
class EchoTimeClock : public TickClock {
public:
    // Reading the time does not advance it; only pauses do, so a test that never sleeps sees time
    // stand still.
    uint64_t Now_Ms() override { return now; }
    // Returns at once and only moves the counter, so a ping test that lasts until its time limit
    // finishes here without real waiting.
    void Sleep_Ms(int ms) override { now += static_cast<uint64_t>(ms) + kEchoTimeoutMs; }
    uint64_t now = 0;
};

class BootTcp : public WizardFixture {
protected:
    // Gives the four parts in address order, exactly as typed and with blanks kept, so joining
    // them with dots yields the address shown.
    QStringList Fields(TFBootTCP& dlg) {
        QStringList f;
        for (const char* name : {"E_IP1", "E_IP2", "E_IP3", "E_IP4"})
            f << In<QLineEdit>(&dlg, name)->text();
        return f;
    }
    // Sets the texts directly, without key events, so the handling of the dot key is not involved.
    // The list must hold four entries, as each index from 0 to 3 is read.
    void Type(TFBootTCP& dlg, const QStringList& f) {
        const char* names[] = {"E_IP1", "E_IP2", "E_IP3", "E_IP4"};
        for (int i = 0; i < 4; ++i)
            In<QLineEdit>(&dlg, names[i])->setText(f[i]);
    }
    // Btn_LastAddress is left out on purpose of the count: whether it shows depends on the
    // addresses at hand and not on the page alone.
    void ExpectPage(TFBootTCP& dlg, int page) {
        for (const char* name : {"L_IP_Address", "E_IP1", "E_IP2", "E_IP3", "E_IP4", "Label2",
                                 "Label3", "Label4", "L_Ping", "Btn_Ping", "LPing", "Btn_Next"})
            EXPECT_EQ(In(&dlg, name)->isVisible(), page == 1) << name;
        for (const char* name : {"L_Options", "CB_Firmware", "CB_Read_Firm", "CB_Conf",
                                 "CB_Read_Conf", "Btn_Update", "Btn_Back"})
            EXPECT_EQ(In(&dlg, name)->isVisible(), page == 2) << name;
        EXPECT_TRUE(In(&dlg, "Btn_Cancel")->isVisible()); // on both pages
    }
    QLabel* Verdict(TFBootTCP& dlg) { return In<QLabel>(&dlg, "LPing"); }
    // Reads the colour from the palette role that labels draw their text with, so the dialog has
    // to set it there for these checks to see it.
    QColor VerdictColour(TFBootTCP& dlg) {
        return Verdict(dlg)->palette().color(QPalette::WindowText);
    }
};

TEST_F(BootTcp, TextsAndFirstShowing) {
    // With no last address and no settings file given, nothing can fill the fields, which is why
    // four zeros are expected below.
    st.LastIpAddress = "";
    TFBootTCP dlg(st, services);
    EXPECT_EQ(dlg.windowTitle(), Text(kTxTcpTitle));
    EXPECT_EQ(In<QLabel>(&dlg, "L_SW_Code")->text(), "CF40718");
    EXPECT_EQ(In<QLabel>(&dlg, "L_SW_Desc")->text(), Text(kTxTcpTitle));
    EXPECT_EQ(In<QLabel>(&dlg, "L_Ping")->text(), Text(kTxTcpPingLabel));
    EXPECT_EQ(In<QPushButton>(&dlg, "Btn_Ping")->text(), Text(kTxTcpPing));
    EXPECT_EQ(In<QPushButton>(&dlg, "Btn_Cancel")->text(), Text(kTxTcpCancel));
    EXPECT_EQ(In<QPushButton>(&dlg, "Btn_Next")->text(), Text(kTxTcpNext));
    EXPECT_EQ(In<QLabel>(&dlg, "L_Options")->text(), Text(kTxTcpOptions));
    const char* boxes[] = {"CB_Firmware", "CB_Read_Firm", "CB_Conf", "CB_Read_Conf"};
    const int boxTexts[] = {kTxTcpFirmware, kTxTcpReadFirmware, kTxTcpConfiguration,
                            kTxTcpReadConfiguration};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(In<QCheckBox>(&dlg, boxes[i])->text(), Text(boxTexts[i]));
        EXPECT_TRUE(In<QCheckBox>(&dlg, boxes[i])->isChecked());
    }
    EXPECT_EQ(In<QPushButton>(&dlg, "Btn_Update")->text(), Text(kTxTcpExecute));
    for (const char* dot : {"Label2", "Label3", "Label4"})
        EXPECT_EQ(In<QLabel>(&dlg, dot)->text(), ".");

    dlg.show();
    ExpectPage(dlg, 1);
    EXPECT_EQ(Fields(dlg), (QStringList{"0", "0", "0", "0"}));
    EXPECT_EQ(In<QLabel>(&dlg, "L_IP_Address")->text(), Text(kTxTcpIpAddressLabel) + " GW40718");
    EXPECT_EQ(Verdict(dlg)->text(), "");
    EXPECT_FALSE(dlg.Esegui_Ping());
}

TEST_F(BootTcp, FieldsComeFromAValidLastIpAddressOnly) {
    TFBootTCP dlg(st, services);
    struct Case {
        const char* last;
        QStringList fields;
    } cases[] = {
        {"192.168.2.205", {"192", "168", "2", "205"}},
        {"192.168.2", {"192", "168", "2", "205"}},     // not valid: fields as they were
        {"192.168.2.300", {"192", "168", "2", "205"}}, // out of range: likewise
        {" 10. 1 .2.3 ", {"10", "1", "2", "3"}},       // the parts trimmed: no blank passed on
        {"", {"10", "1", "2", "3"}},
    };
    for (const Case& c : cases) {
        // Has to be set before show, which is when the fields are filled.
        st.LastIpAddress = c.last;
        dlg.show();
        EXPECT_EQ(Fields(dlg), c.fields) << c.last;
        dlg.hide();
    }
}

// This configuration's converter address comes first; the address used last only when the
// configuration's settings hold none (no file, or an address that is not valid), and otherwise
// offered second, one click away.
TEST_F(BootTcp, FieldsOfferTheConfigurationsAddressBeforeTheLastOne) {
    st.LastIpAddress = "192.168.2.205";
    st.LastIpAddressUsed = true;
    st.ParGenFile = st.ProjectDir + "/ParGen.xml";
    TFBootTCP dlg(st, services);
    struct Case {
        std::array<std::string, 4> configured; // empty: no settings file
        QStringList fields;
        QString second; // the address the button offers, empty when hidden
    } cases[] = {
        {{"10", "0", "0", "7"}, {"10", "0", "0", "7"}, "192.168.2.205"},
        {{"192", "168", "2", "205"}, {"192", "168", "2", "205"}, ""}, // the same: no second
        {{}, {"192", "168", "2", "205"}, ""},
        {{"10", "0", "0", "300"}, {"192", "168", "2", "205"}, ""},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(st.ParGenFile);
        if (!c.configured[0].empty()) {
            ParGenSettings s;
            s.IP = c.configured;
            ASSERT_FALSE(Write_ParGen(s, st.ParGenFile));
        }
        dlg.show();
        EXPECT_EQ(Fields(dlg), c.fields) << c.configured[3];
        auto* second = In<QPushButton>(&dlg, "Btn_LastAddress");
        EXPECT_EQ(second->isVisible(), !c.second.isEmpty()) << c.configured[3];
        if (!c.second.isEmpty()) {
            EXPECT_TRUE(second->text().contains(c.second));
            second->click();
            EXPECT_EQ(Fields(dlg).join('.'), c.second);
        }
        dlg.hide();
    }
    // The settings' default address, never used: the fields take it, nothing is offered.
    st.LastIpAddressUsed = false;
    ParGenSettings s;
    s.IP = {"10", "0", "0", "7"};
    ASSERT_FALSE(Write_ParGen(s, st.ParGenFile));
    dlg.show();
    EXPECT_FALSE(In<QPushButton>(&dlg, "Btn_LastAddress")->isVisible());
    dlg.hide();
}

TEST_F(BootTcp, DotMovesToTheNextFieldInTheFirstThree) {
    TFBootTCP dlg(st, services);
    dlg.show();
    const char* names[] = {"E_IP1", "E_IP2", "E_IP3", "E_IP4"};
    // Each field holds its own position, so the expected text for index i is i + 1.
    Type(dlg, {"1", "2", "3", "4"});
    for (int i = 0; i < 3; ++i) {
        auto* field = In<QLineEdit>(&dlg, names[i]);
        field->setFocus();
        // The dot must be swallowed: field 1 still reads "1" and the focus is on field 2.
        QTest::keyClick(field, Qt::Key_Period, Qt::NoModifier);
        EXPECT_EQ(field->text(), QString::number(i + 1)) << names[i];
        EXPECT_EQ(dlg.focusWidget(), In(&dlg, names[i + 1])) << names[i];
        // Sent to the field itself although the focus has moved on, so "1" becomes "15" in the
        // first round. This shows that only the dot is held back.
        QTest::keyClick(field, Qt::Key_5); // other keys go through
        EXPECT_EQ(field->text(), QString::number(i + 1) + "5");
    }
    auto* last = In<QLineEdit>(&dlg, "E_IP4");
    last->setFocus();
    // Puts the cursor behind the text with nothing selected, so the dot is appended to "4" instead
    // of replacing it.
    last->end(false);
    QTest::keyClick(last, Qt::Key_Period, Qt::NoModifier);
    EXPECT_EQ(last->text(), "4.");
    EXPECT_EQ(dlg.focusWidget(), last);
}

TEST_F(BootTcp, NextNeedsASuccessfulPingTest) {
    TFBootTCP dlg(st, services);
    dlg.show();
    In<QPushButton>(&dlg, "Btn_Next")->click();
    // No test yet: the ping comes first.
    EXPECT_EQ(MessageBox::shown(), QStringList{Tx(st, kTxTcpPingFirst, {"Ping", "Next"})});
    ExpectPage(dlg, 1);

    // An echo that cannot be sent: kTxCheckIpAddress in red, and Next still refuses.
    MessageBox::clear();
    pinger.replies = {FakePinger::unsendable()};
    In<QPushButton>(&dlg, "Btn_Ping")->click();
    EXPECT_EQ(Verdict(dlg)->text(), Text(kTxCheckIpAddress));
    EXPECT_EQ(VerdictColour(dlg), QColor(255, 0, 0));
    EXPECT_EQ(Verdict(dlg)->toolTip(), "cannot resolve"); // the reason, for the curious
    EXPECT_FALSE(dlg.Esegui_Ping());
    In<QPushButton>(&dlg, "Btn_Next")->click();
    EXPECT_EQ(MessageBox::shown(), QStringList{Text(kTxDeviceNotInNetwork)});
    ExpectPage(dlg, 1);
}

// A system that lets no echo out: the user is told what to change, and the address is not blamed.
TEST_F(BootTcp, PingTheSystemRefusesSaysWhatToDo) {
    TFBootTCP dlg(st, services);
    dlg.show();
    pinger.replies = {FakePinger::refused()};
    In<QPushButton>(&dlg, "Btn_Ping")->click();
    EXPECT_EQ(Verdict(dlg)->text(), Tx(st, kTxPingNotPermitted));
    EXPECT_NE(Verdict(dlg)->text(), Text(kTxCheckIpAddress));
    EXPECT_EQ(VerdictColour(dlg), QColor(255, 0, 0));
    // Guards the index below: with no message shown, reading entry 0 would be out of range.
    ASSERT_EQ(MessageBox::shown().size(), 1);
    const QString help = MessageBox::shown()[0];
    EXPECT_TRUE(help.contains("setcap cap_net_raw+ep")) << help.toStdString();
    EXPECT_TRUE(help.contains("ping_group_range")) << help.toStdString();
    // The permission is granted to a program file, so the help has to name the path of the running
    // program, here the test itself.
    EXPECT_TRUE(help.contains(QCoreApplication::applicationFilePath())) << help.toStdString();
    EXPECT_FALSE(dlg.Esegui_Ping());
}

TEST_F(BootTcp, SilentDeviceIsNotFound) {
    // Declared before the dialog, so it is destroyed after it and the pointer given to Set_Clock
    // stays valid throughout.
    EchoTimeClock clock;
    TFBootTCP dlg(st, services);
    dlg.Set_Clock(&clock);
    dlg.show();
    // The first echo is answered and then the device falls silent, so a single answer must not
    // count as found.
    pinger.replies = {FakePinger::answered(), FakePinger::silent()};
    In<QPushButton>(&dlg, "Btn_Ping")->click();
    EXPECT_EQ(Verdict(dlg)->text(), Text(kTxDeviceNotFound));
    EXPECT_EQ(VerdictColour(dlg), QColor(255, 0, 0));
    EXPECT_FALSE(dlg.Esegui_Ping());
    // Shows that the test went on until its time limit was passed and did not give up at the first
    // silence.
    EXPECT_GT(clock.now, static_cast<uint64_t>(kPingTestLimitMs));
}

TEST_F(BootTcp, FoundDeviceLeadsToPageTwoAndIsRemembered) {
    st.LastIpAddress = "192.168.2.205";
    TFBootTCP dlg(st, services);
    dlg.show();
    Type(dlg, {"127", "0", "0", "1"});
    pinger.replies = {FakePinger::answered()};
    In<QPushButton>(&dlg, "Btn_Ping")->click();
    EXPECT_EQ(pinger.hosts, (std::vector<std::string>{"127.0.0.1", "127.0.0.1"}));
    EXPECT_EQ(Verdict(dlg)->text(), Text(kTxDeviceFound));
    EXPECT_EQ(VerdictColour(dlg), QColor(0, 128, 0));
    EXPECT_TRUE(dlg.Esegui_Ping());

    // The address must answer again after an edit; Next stores the fields as they now stand.
    In<QLineEdit>(&dlg, "E_IP4")->setText(" 7");
    In<QPushButton>(&dlg, "Btn_Ping")->click();
    EXPECT_EQ(st.LastIpAddress, "192.168.2.205"); // not before Next
    EXPECT_FALSE(st.LastIpAddressUsed);
    In<QPushButton>(&dlg, "Btn_Next")->click();
    EXPECT_TRUE(MessageBox::shown().isEmpty());
    ExpectPage(dlg, 2);
    EXPECT_EQ(st.LastIpAddress, "127.0.0. 7");
    EXPECT_TRUE(st.LastIpAddressUsed); // offered as "Last used" from now on

    // Execute: the fields as typed and the options.
    In<QCheckBox>(&dlg, "CB_Read_Firm")->setChecked(false);
    MessageBox::queueAnswer(false); // the window stays open after the run
    In<QPushButton>(&dlg, "Btn_Update")->click();
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].program, ws / "TCP_40718_Update.exe");
    EXPECT_EQ(launcher.calls[0].parameters, "127.0.0. 7 2007 FW NO PW PR \"" +
                                                ws / "MASTER/sim40718K.sim\" \"" +
                                                ws / "PROJECTS/Boat One/bin/bank2.bin\"");
    EXPECT_EQ(launcher.calls[0].tipo, 0);
    EXPECT_TRUE(dlg.isVisible());
    ExpectPage(dlg, 2);

    // The next showing starts over on page 1 with no verdict.
    dlg.hide();
    dlg.show();
    ExpectPage(dlg, 1);
    EXPECT_FALSE(dlg.Esegui_Ping());
    EXPECT_EQ(Verdict(dlg)->text(), "");
    EXPECT_FALSE(In<QCheckBox>(&dlg, "CB_Read_Firm")->isChecked());
}

// The address that answered is the address used: an edit of any field after a successful test
// makes Next refuse until the new address has answered.
TEST_F(BootTcp, AddressEditedAfterTheTestMustAnswerAgain) {
    struct Case {
        const char* field;
        const char* text;
    } cases[] = {
        {"E_IP1", "10"}, {"E_IP2", "1"},  {"E_IP3", "9"},
        {"E_IP4", "2"},  {"E_IP4", "1 "}, // a blank is an edit, too
        {"E_IP4", "1"},                   // typed back as it was: still a new address to test
    };
    TFBootTCP dlg(st, services);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.text);
        dlg.show();
        Type(dlg, {"127", "0", "0", "1"});
        pinger.replies = {FakePinger::answered()};
        In<QPushButton>(&dlg, "Btn_Ping")->click();
        ASSERT_TRUE(dlg.Esegui_Ping());
        QLineEdit* field = In<QLineEdit>(&dlg, c.field);
        if (field->text() == c.text) field->setText("x");
        field->setText(c.text);
        EXPECT_FALSE(dlg.Esegui_Ping());
        EXPECT_EQ(Verdict(dlg)->text(), ""); // the green verdict was for the old address
        MessageBox::clear();
        In<QPushButton>(&dlg, "Btn_Next")->click();
        // The address changed since its test: the ping comes first again.
        EXPECT_EQ(MessageBox::shown(), QStringList{Tx(st, kTxTcpPingFirst, {"Ping", "Next"})});
        ExpectPage(dlg, 1);

        // The new address answers: Next goes on and remembers it.
        In<QPushButton>(&dlg, "Btn_Ping")->click();
        In<QPushButton>(&dlg, "Btn_Next")->click();
        ExpectPage(dlg, 2);
        EXPECT_EQ(st.LastIpAddress, Join_Ip(dlg.Ip_Fields()));
        dlg.hide();
    }
}

TEST_F(BootTcp, UpdaterThatCannotStartIsReported) {
    launcher.next = {platform::LaunchResult::Outcome::NotStarted, "No such file or directory", -1,
                     0};
    TFBootTCP dlg(st, services);
    dlg.show();
    // Page 2 can be reached only after an answered echo, so the launch failure needs a successful
    // ping first.
    pinger.replies = {FakePinger::answered()};
    In<QPushButton>(&dlg, "Btn_Ping")->click();
    In<QPushButton>(&dlg, "Btn_Next")->click();
    In<QPushButton>(&dlg, "Btn_Update")->click();
    ASSERT_EQ(MessageBox::shown().size(), 1);
    EXPECT_TRUE(
        MessageBox::lastShown().contains(QString::fromStdString(ws / "TCP_40718_Update.exe")));
    EXPECT_TRUE(MessageBox::lastShown().contains("No such file or directory"));
    // The advice names the updater and the folder it belongs in, which is st.AppDir: the fixture
    // sets that to ws.path().
    EXPECT_TRUE(MessageBox::lastShown().contains(
        QStringLiteral("put the maker's updater \"TCP_40718_Update.exe\" into the folder \"%1\"")
            .arg(QString::fromStdString(ws.path()))))
        << MessageBox::lastShown().toStdString();
}

} // namespace
} // namespace cf::ui::test
