// What both update wizards do alike around the updater: Enter never starts it, one updater at a
// time, no input during the run, and how the run ended said afterwards.
#include "support/ui/UpdateWizardSupport.h"

#include "core/lang/TextTable.h"
#include "ui/shared/Keyboard.h"
#include "ui/update/BootSerDialog.h"
#include "ui/update/BootTcpDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <memory>

namespace cf::ui::test {
namespace {

using cf::test::FakePinger;
using Outcome = platform::LaunchResult::Outcome;

enum class Kind { Serial, Ethernet };

class WizardRun : public WizardFixture, public testing::WithParamInterface<Kind> {
protected:
    // The wizard shown and active, ready for Next (a port listed, or a device that answers).
    std::unique_ptr<QDialog> Open() {
        std::unique_ptr<QDialog> dlg;
        if (GetParam() == Kind::Serial) {
            ports.ports = {3};
            dlg = std::make_unique<TFBootSer>(st, services);
        } else {
            pinger.replies = {FakePinger::answered()};
            dlg = std::make_unique<TFBootTCP>(st, services);
        }
        dlg->open();
        dlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        if (GetParam() == Kind::Ethernet) In<QPushButton>(dlg.get(), "Btn_Ping")->click();
        return dlg;
    }
    std::unique_ptr<QDialog> OpenOnPage2() {
        std::unique_ptr<QDialog> dlg = Open();
        In<QPushButton>(dlg.get(), "Btn_Next")->click();
        EXPECT_TRUE(In(dlg.get(), "Btn_Update")->isVisible());
        return dlg;
    }
    QString Program() const {
        return QString::fromStdString(
            ws / (GetParam() == Kind::Serial ? "Ser_40718_Update.exe" : "TCP_40718_Update.exe"));
    }
    QString Name() const {
        return GetParam() == Kind::Serial ? "Ser_40718_Update.exe" : "TCP_40718_Update.exe";
    }
    static void Enter(QDialog* dlg, int key) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : dlg;
        QTest::keyClick(target, static_cast<Qt::Key>(key));
    }
};

TEST_P(WizardRun, EnterNeverStartsTheUpdater) {
    std::unique_ptr<QDialog> dlg = Open();
    auto* execute = In<QPushButton>(dlg.get(), "Btn_Update");
    // Enter held down: the first press goes on to page 2, the others do nothing there.
    for (int i = 0; i < 5; ++i)
        Enter(dlg.get(), i % 2 ? Qt::Key_Enter : Qt::Key_Return);
    EXPECT_TRUE(execute->isVisible());
    EXPECT_FALSE(execute->isDefault());
    // Nor on any control of the page, Execute itself included.
    for (const char* name :
         {"CB_Firmware", "CB_Read_Firm", "CB_Conf", "CB_Read_Conf", "Btn_Update", "P_Page2"}) {
        QTest::keyClick(In(dlg.get(), name), Qt::Key_Return);
        QTest::keyClick(In(dlg.get(), name), Qt::Key_Enter);
    }
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_TRUE(MessageBox::shown().isEmpty()) << MessageBox::lastShown().toStdString();

    // Its access key does start it.
    MessageBox::queueAnswer(false);
    QTest::keySequence(dlg.get(), Access_Key(execute));
    EXPECT_EQ(launcher.calls.size(), 1u);
}

TEST_P(WizardRun, EarlierUpdaterStillRunningStartsNothing) {
    std::unique_ptr<QDialog> dlg = OpenOnPage2();
    launcher.left = 1;
    In<QPushButton>(dlg.get(), "Btn_Update")->click();
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_EQ(MessageBox::shown(), QStringList{QString(Default_Text(kTxUpdEarlierRunning))});
    EXPECT_TRUE(dlg->isVisible());

    // Once it has ended, Execute starts the next one.
    MessageBox::clear();
    launcher.left = 0;
    In<QPushButton>(dlg.get(), "Btn_Update")->click();
    EXPECT_EQ(launcher.calls.size(), 1u);
}

// Input during the run is dropped; afterwards the run line and a question say how it ended.
TEST_P(WizardRun, NoInputDuringTheRunAndTheOutcomeAfter) {
    struct Case {
        Outcome outcome;
        int exitCode, exitSignal;
        QString said; // with %1 for the program
        bool close;   // the answer to "close the wizard?"
    } cases[] = {
        {Outcome::Ended, 0, 0, "The updater %1 ended with exit status 0.", true},
        {Outcome::Ended, 3, 0, "The updater %1 ended with exit status 3.", false},
        {Outcome::Ended, -1, 9, "The updater %1 was ended by signal 9.", false},
        {Outcome::Ended, -1, 0, "The updater %1 ended; its exit status could not be read.", true},
        {Outcome::StillRunning, -1, 0,
         "The updater %1 is still running after 150 s and was left running. No other update can "
         "start until it has ended.",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said.toStdString());
        std::unique_ptr<QDialog> dlg = OpenOnPage2();
        launcher.calls.clear();
        launcher.next.outcome = c.outcome;
        launcher.next.exitCode = c.exitCode;
        launcher.next.exitSignal = c.exitSignal;
        launcher.hold = true;
        auto* firmware = In<QCheckBox>(dlg.get(), "CB_Firmware");
        auto* execute = In<QPushButton>(dlg.get(), "Btn_Update");
        auto* run = In<QLabel>(dlg.get(), "L_Run");
        bool looked = false;
        QTimer::singleShot(0, dlg.get(), [&] {
            looked = true;
            EXPECT_EQ(run->text(), QString(Default_Text(kTxUpdRunning)).arg(Name()));
            EXPECT_FALSE(dlg->isEnabled());
            // A click on an option, Space, Escape, the close box, Execute again (by its access key
            // or a click): all dropped.
            QTest::mouseClick(firmware, Qt::LeftButton);
            QTest::keyClick(firmware, Qt::Key_Space);
            QTest::keyClick(dlg.get(), Qt::Key_Escape);
            QTest::keySequence(dlg.get(), Access_Key(execute));
            execute->click();
            dlg->close();
            QCoreApplication::processEvents();
            EXPECT_TRUE(dlg->isVisible());
            launcher.Release();
        });
        MessageBox::clear();
        MessageBox::queueAnswer(c.close);
        execute->click();
        EXPECT_TRUE(looked);
        EXPECT_EQ(launcher.calls.size(), 1u);
        EXPECT_TRUE(firmware->isChecked());
        EXPECT_TRUE(dlg->isEnabled());
        // The run line names the program by its file name, the question by its path.
        EXPECT_EQ(run->text(), c.said.arg(Name()));
        EXPECT_EQ(MessageBox::shown(), QStringList{c.said.arg(Program()) + "\n\n" +
                                                   QString(Default_Text(kTxUpdCloseWizard))});
        // The window is tall enough for the wrapped line.
        EXPECT_GE(run->height(), run->heightForWidth(run->width()));
        EXPECT_EQ(dlg->isVisible(), !c.close);
        if (!c.close) EXPECT_TRUE(execute->isVisible()); // page 2, ready for another run
    }
}

TEST_P(WizardRun, NextShowingStartsWithAnEmptyRunLine) {
    std::unique_ptr<QDialog> dlg = OpenOnPage2();
    MessageBox::queueAnswer(true);
    In<QPushButton>(dlg.get(), "Btn_Update")->click();
    EXPECT_FALSE(dlg->isVisible());
    dlg->show();
    if (GetParam() == Kind::Ethernet) In<QPushButton>(dlg.get(), "Btn_Ping")->click();
    In<QPushButton>(dlg.get(), "Btn_Next")->click();
    EXPECT_EQ(In<QLabel>(dlg.get(), "L_Run")->text(), "");
}

// Firmware is offered ticked only while MASTER holds the firmware file; ticked without it, Execute
// asks first.
TEST_P(WizardRun, FirmwareWantsItsFile) {
    const std::string file =
        GetParam() == Kind::Serial ? Serial_Firmware_Path(st) : Tcp_Firmware_Path(st);
    std::filesystem::remove(file);
    std::unique_ptr<QDialog> dlg = OpenOnPage2();
    auto* firmware = In<QCheckBox>(dlg.get(), "CB_Firmware");
    auto* execute = In<QPushButton>(dlg.get(), "Btn_Update");
    EXPECT_FALSE(firmware->isChecked());
    EXPECT_TRUE(In<QCheckBox>(dlg.get(), "CB_Conf")->isChecked());
    // The page says which file is missing and where it belongs, before Execute.
    auto* missing = In<QLabel>(dlg.get(), "L_Firmware_Missing");
    const std::filesystem::path path(file);
    EXPECT_TRUE(missing->isVisible());
    EXPECT_TRUE(missing->text().contains(QString::fromStdString(path.filename().string())));
    EXPECT_TRUE(missing->text().contains(QString::fromStdString(path.parent_path().string())))
        << missing->text().toStdString();

    firmware->setChecked(true);
    const QString question =
        QString(Default_Text(kTxUpdNoFirmwareFile)).arg(QString::fromStdString(file));
    MessageBox::queueAnswer(false);
    execute->click();
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_EQ(MessageBox::shown(), QStringList{question});

    MessageBox::clear();
    MessageBox::queueAnswer(true);  // start without the file
    MessageBox::queueAnswer(false); // keep the wizard open
    execute->click();
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_NE(launcher.calls[0].parameters.find("FW "), std::string::npos);
    EXPECT_EQ(MessageBox::shown().value(0), question);

    // Unticked, nothing is asked.
    firmware->setChecked(false);
    MessageBox::clear();
    MessageBox::queueAnswer(false);
    execute->click();
    EXPECT_EQ(launcher.calls.size(), 2u);
    EXPECT_NE(MessageBox::shown().value(0), question);

    // With the file in place, nothing is said and Firmware is offered ticked.
    dlg->reject();
    std::ofstream(file) << "firmware";
    dlg = OpenOnPage2();
    EXPECT_FALSE(In<QLabel>(dlg.get(), "L_Firmware_Missing")->isVisible());
    EXPECT_TRUE(In<QCheckBox>(dlg.get(), "CB_Firmware")->isChecked());
}

TEST_P(WizardRun, OptionsPageHasBackAndCancel) {
    std::unique_ptr<QDialog> dlg = OpenOnPage2();
    In<QPushButton>(dlg.get(), "Btn_Back")->click();
    EXPECT_TRUE(In(dlg.get(), "Btn_Next")->isVisible());
    EXPECT_FALSE(In(dlg.get(), "Btn_Update")->isVisible());
    In<QPushButton>(dlg.get(), "Btn_Next")->click();
    ASSERT_TRUE(In(dlg.get(), "Btn_Update")->isVisible());
    In<QPushButton>(dlg.get(), "Btn_Cancel")->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_TRUE(launcher.calls.empty());
}

TEST_P(WizardRun, AnUpdaterThatDidNotStartIsNotSaidToRun) {
    std::unique_ptr<QDialog> dlg = OpenOnPage2();
    launcher.next.outcome = Outcome::NotStarted;
    launcher.next.reason = "no such file";
    In<QPushButton>(dlg.get(), "Btn_Update")->click();
    EXPECT_EQ(In<QLabel>(dlg.get(), "L_Run")->text(),
              QString(Default_Text(kTxUpdNotStarted)).arg(Name()));
    EXPECT_TRUE(dlg->isVisible());
}

INSTANTIATE_TEST_SUITE_P(BothWizards, WizardRun, testing::Values(Kind::Serial, Kind::Ethernet),
                         [](const testing::TestParamInfo<Kind>& i) {
                             return i.param == Kind::Serial ? "Serial" : "Ethernet";
                         });

} // namespace
} // namespace cf::ui::test
