// Step 4 from the main window to the updater: the wizard of the device type, the updater's
// command line, and the address remembered for the next start.
#include "support/ui/UpdateWizardSupport.h"
#include "support/ui/WindowTestSupport.h"

#include "core/lang/TextTable.h"
#include "core/workspace/ParGenFile.h"
#include "core/workspace/RCobDefFile.h"
#include "core/workspace/SettingsFile.h"
#include "core/workspace/Workspace.h"
#include "ui/update/BootSerDialog.h"
#include "ui/update/BootTcpDialog.h"

#include "platform/Pinger.h"
#include "platform/ProcessLauncher.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

namespace cf::ui::test {
namespace {

namespace fs = std::filesystem;
using cf::test::FakePinger;

// Fixture that lays out a workspace on disk, starts the main window on it and presses
// Btn_CreateBin, with fakes in place of the launcher, the port probe and the pinger. A test calls
// StartWithDeviceType first and then RunStep4, whose callback works the wizard. What follows is
// read from the launcher's recorded calls, the message boxes shown, the files written and the
// state in st.
class UpdateFlow : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        services.launcher = &launcher;
        services.ports = &ports;
        services.pinger = &pinger;
    }
    // A workspace whose remembered configuration "Boat" has the given device type.
    void StartWithDeviceType(int type) {
        fs::create_directories(Projects("Boat") + "/bin");
        fs::create_directories(ws / "MASTER");
        // Both files are present, so neither wizard asks about missing firmware, and a test can
        // expect the message after the run to be the only one.
        ws.write("MASTER/sim40718.sim", "firmware"); // the maker's firmware files
        ws.write("MASTER/sim40718K.sim", "firmware");
        // Only the device type departs from the defaults, so the configured converter address
        // stays ParGenSettings{}.IP, which the Ethernet test compares against later.
        ParGenSettings settings;
        settings.Device_Type = type;
        ws.write("PROJECTS/Boat/ParGen.xml", ParGen_Bytes(settings));
        // One receive row keeps the question about an empty table from being asked.
        ws.write("PROJECTS/Boat/RCobDef.xml", RCobDef_Bytes({cf::test::Entry("0x1F805", "3")}));
        AppState saved;
        saved.ProjectName = "Boat";
        saved.LastIpAddress = "192.168.2.205";
        ws.write("Quillmarch.xml", Settings_Bytes(saved));
        // The files above have to exist by now, because the start picks the remembered
        // configuration up from them.
        Start();
        // A fatal failure here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(Has_Active_Configuration(st));
    }
    template <class W = QWidget> static W* In(QWidget* parent, const char* name) {
        return Find_Child<W>(parent, name);
    }
    // Step 4, with `answer` working the wizard that opens; the wizard is closed afterwards.
    QString RunStep4(const std::function<void(QDialog*)>& answer) {
        QString opened;
        // Registered before the click, since the wizard opens and is worked inside click(). The
        // handler writes to the local `opened` by reference, so it has to have run before this
        // method returns.
        On_Modal([&](QDialog* dlg) {
            opened = dlg->objectName();
            answer(dlg);
            dlg->reject();
        });
        Child<QPushButton>("Btn_CreateBin")->click();
        return opened;
    }

    cf::test::FakeProcessLauncher launcher;
    cf::test::FakePortProbe ports;
    cf::test::FakePinger pinger;
};

TEST_F(UpdateFlow, DeviceType0RunsTheSerialUpdater) {
    // The second port is the one chosen below, so a wizard that merely kept the first entry would
    // fail the test.
    ports.ports = {3, 12};
    StartWithDeviceType(0);
    QString opened = RunStep4([&](QDialog* dlg) {
        In<QComboBox>(dlg, "CB_Com")->setCurrentText("COM12");
        In<QPushButton>(dlg, "Btn_Next")->click();
        In<QPushButton>(dlg, "Btn_Update")->click();
    });
    EXPECT_EQ(opened, "FBootSer");
    EXPECT_EQ(MessageBox::shown().size(), 1) << MessageBox::lastShown().toStdString(); // the run
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].program, ws / "Ser_40718_Update.exe");
    // Unescaped, the port reads \\.\COM12, the form Windows needs for port numbers above 9. The
    // serial updater gets the bin folder, with its trailing slash, where the TCP updater gets the
    // path of bank2.bin itself.
    EXPECT_EQ(launcher.calls[0].parameters, "\\\\.\\COM12 FW FR PW PR \"" +
                                                ws / "MASTER/sim40718.sim\" \"" + Projects("Boat") +
                                                "/bin/\"");
    EXPECT_TRUE(fs::exists(Projects("Boat") + "/bin/bank2.bin")); // written before the wizard
}

TEST_F(UpdateFlow, DeviceType1PingsRunsTheTcpUpdaterAndRemembersTheAddress) {
    StartWithDeviceType(1);
    pinger.replies = {FakePinger::answered()};
    QString opened = RunStep4([&](QDialog* dlg) {
        const char* fields[] = {"E_IP1", "E_IP2", "E_IP3", "E_IP4"};
        const char* address[] = {"127", "0", "0", "1"};
        for (int i = 0; i < 4; ++i)
            In<QLineEdit>(dlg, fields[i])->setText(address[i]);
        // The ping comes before Next because the wizard goes on once a device has answered; the
        // single queued reply serves this one ping.
        In<QPushButton>(dlg, "Btn_Ping")->click();
        In<QPushButton>(dlg, "Btn_Next")->click();
        In<QPushButton>(dlg, "Btn_Update")->click();
    });
    EXPECT_EQ(opened, "FBootTCP");
    EXPECT_EQ(MessageBox::shown().size(), 1) << MessageBox::lastShown().toStdString(); // the run
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].program, ws / "TCP_40718_Update.exe");
    EXPECT_EQ(launcher.calls[0].parameters, "127.0.0.1 2007 FW FR PW PR \"" +
                                                ws / "MASTER/sim40718K.sim\" \"" +
                                                Projects("Boat") + "/bin/bank2.bin\"");
    EXPECT_EQ(st.LastIpAddress, "127.0.0.1");

    // Closing writes the address; the next start fills the fields with the configuration's
    // converter address all the same (the address used last comes second).
    window->close();
    // Destroying the window and clearing the state leaves the settings file as the only place the
    // address can come back from.
    window.reset();
    st = AppState{};
    Start();
    EXPECT_EQ(st.LastIpAddress, "127.0.0.1");
    QStringList shown;
    RunStep4([&](QDialog* dlg) {
        for (const char* name : {"E_IP1", "E_IP2", "E_IP3", "E_IP4"})
            shown << In<QLineEdit>(dlg, name)->text();
    });
    const std::array<std::string, 4> configured = ParGenSettings{}.IP;
    EXPECT_EQ(shown, (QStringList{QString::fromStdString(configured[0]),
                                  QString::fromStdString(configured[1]),
                                  QString::fromStdString(configured[2]),
                                  QString::fromStdString(configured[3])}));
}

// The same with the real launcher and pinger: a script stands in for the updater and records
// the arguments it receives; the ping goes to the loopback address.
TEST_F(UpdateFlow, RealServicesPingLoopbackAndRunAScriptedUpdater) {
    platform::IcmpPinger icmp;
    cf::EchoReply probe = icmp.Echo("127.0.0.1", "");
    // Where the machine cannot send a ping at all, the test is skipped with the reason instead of
    // failing.
    if (!probe.Sent) GTEST_SKIP() << probe.Error;
    platform::PosixProcessLauncher posix(
        {std::chrono::milliseconds(20000), std::chrono::milliseconds(10)});
    services.launcher = &posix;
    services.pinger = &icmp;
    // The script prints each argument on its own line, so args.txt shows where one argument ends
    // and the next begins.
    std::string updater = ws.write(
        "TCP_40718_Update.exe",
        "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + ws / "args.txt" + "'\n");
    // The launcher runs the file directly, so it needs the execute permission.
    fs::permissions(updater, fs::perms::owner_all);
    StartWithDeviceType(1);
    RunStep4([&](QDialog* dlg) {
        const char* fields[] = {"E_IP1", "E_IP2", "E_IP3", "E_IP4"};
        const char* address[] = {"127", "0", "0", "1"};
        for (int i = 0; i < 4; ++i)
            In<QLineEdit>(dlg, fields[i])->setText(address[i]);
        In<QPushButton>(dlg, "Btn_Ping")->click();
        EXPECT_EQ(In<QLabel>(dlg, "LPing")->text(), Text(kTxDeviceFound));
        In<QPushButton>(dlg, "Btn_Next")->click();
        In<QPushButton>(dlg, "Btn_Update")->click();
    });
    EXPECT_EQ(MessageBox::shown(),
              QStringList{QString(Default_Text(kTxUpdEndedWithStatus))
                              .arg(QString::fromStdString(ws / "TCP_40718_Update.exe"))
                              .arg(0) +
                          "\n\n" + QString(Default_Text(kTxUpdCloseWizard))});
    // The paths arrive without the quotes they carry in the parameter string: the quotes group
    // each path into one argument and are not passed on.
    EXPECT_EQ(ws.read("args.txt"), "127.0.0.1\n2007\nFW\nFR\nPW\nPR\n" +
                                       ws / "MASTER/sim40718K.sim\n" + Projects("Boat") +
                                       "/bin/bank2.bin\n");
}

// A configuration that would give the converter the default communication settings, or a
// receive table that forwards nothing, is asked about before any image is written.
TEST_F(UpdateFlow, QuestionBeforeDefaultsOrNothingIsFlashed) {
    struct Case {
        bool parGen, rows;
        // Queued in the order the questions come. A false ends the step there: {true, false}
        // accepts the missing settings, then refuses the empty table, so both are asked and
        // nothing is written.
        std::vector<bool> answers;
        QStringList asked;
        bool updated; // images written and the wizard opened
    } cases[] = {
        {true, true, {}, {}, true},
        {false, true, {false}, {QString(Default_Text(kTxUpdNoParGen))}, false},
        {false, true, {true}, {QString(Default_Text(kTxUpdNoParGen))}, true},
        {true, false, {false}, {QString(Default_Text(kTxUpdNoReceiveRows))}, false},
        {false,
         false,
         {true, false},
         {QString(Default_Text(kTxUpdNoParGen)), QString(Default_Text(kTxUpdNoReceiveRows))},
         false},
        {false,
         false,
         {true, true},
         {QString(Default_Text(kTxUpdNoParGen)), QString(Default_Text(kTxUpdNoReceiveRows))},
         true},
    };
    StartWithDeviceType(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.parGen) + std::to_string(c.rows));
        // Images left by an earlier case would make the check for bank2.bin below pass or fail
        // wrongly.
        fs::remove(Projects("Boat") + "/bin/bank.bin");
        fs::remove(Projects("Boat") + "/bin/bank2.bin");
        if (!c.parGen) fs::remove(Projects("Boat") + "/ParGen.xml");
        if (!c.rows) ws.write("PROJECTS/Boat/RCobDef.xml", RCobDef_Bytes({}));
        MessageBox::clear();
        for (bool a : c.answers)
            MessageBox::queueAnswer(a);
        QString opened;
        // RunStep4 sets up a handler for a dialog, so it is used only where a wizard is expected
        // to open.
        if (c.updated)
            opened = RunStep4([](QDialog*) {});
        else
            Child<QPushButton>("Btn_CreateBin")->click();
        EXPECT_EQ(MessageBox::shown(), c.asked);
        // Without a wizard `opened` stays a null QString, which compares equal to "".
        EXPECT_EQ(opened, c.updated ? "FBootSer" : "");
        EXPECT_EQ(fs::exists(Projects("Boat") + "/bin/bank2.bin"), c.updated);
        // Put the files back for the next case.
        ParGenSettings settings;
        ws.write("PROJECTS/Boat/ParGen.xml", ParGen_Bytes(settings));
        ws.write("PROJECTS/Boat/RCobDef.xml", RCobDef_Bytes({cf::test::Entry("0x1F805", "3")}));
    }
}

TEST_F(UpdateFlow, ClosingWhileAnUpdaterRunsAsksFirst) {
    StartWithDeviceType(0);
    window->close(); // none running: closes without a word
    EXPECT_TRUE(MessageBox::shown().isEmpty());
    EXPECT_FALSE(window->isVisible());

    window->show();
    // Makes the fake launcher report one updater still running.
    launcher.left = 1;
    // The first close wrote this file; with it gone, its absence below shows that the refused
    // close saved nothing.
    fs::remove(ws / "Quillmarch.xml");
    MessageBox::queueAnswer(false);
    Child<QPushButton>("Btn_Close")->click();
    EXPECT_EQ(MessageBox::shown(), QStringList{QString(Default_Text(kTxUpdCloseWhileRunning))});
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(fs::exists(ws / "Quillmarch.xml")); // nothing of closing done

    MessageBox::queueAnswer(true);
    // The refusal went through the button, this goes through the window itself; with a yes it
    // closes and saves the settings.
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(fs::exists(ws / "Quillmarch.xml"));
}

} // namespace
} // namespace cf::ui::test
