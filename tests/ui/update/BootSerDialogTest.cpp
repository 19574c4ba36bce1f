/*
 * Drives the serial update dialog through its named widgets, from choosing a port on page 1 to
 * running the updater from page 2. The fake port probe supplies what the combo box lists, and the
 * fake launcher records the command line instead of starting a program. Messages are read back
 * from MessageBox, whose answers have to be queued before the click that asks. Port lists are set
 * before the showing or refresh that is to pick them up, because the dialog keeps its list in
 * between.
 */
#include "support/ui/UpdateWizardSupport.h"

#include "core/lang/TextTable.h"
#include "core/update/UpdaterCommand.h"
#include "ui/update/BootSerDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace cf::ui::test {
namespace {

class BootSer : public WizardFixture {
protected:
    // Reads the item texts in the box's own order, so a comparison with the result checks order as
    // well as content.
    QStringList Ports(TFBootSer& dlg) {
        QStringList items;
        auto* box = In<QComboBox>(&dlg, "CB_Com");
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    // Tests both pages' controls against the same number, so a control left over from the other
    // page fails too. A child widget is visible only while its window is, so the dialog has to be
    // shown first.
    void ExpectPage(TFBootSer& dlg, int page) {
        for (const char* name : {"L_Steps1", "L_Steps2", "L_Steps3", "L_Steps4", "L_Steps5"})
            EXPECT_EQ(In(&dlg, name)->isVisible(), page == 1) << name;
        for (const char* name : {"CB_Com", "Btn_COM_List", "Btn_Next"})
            EXPECT_EQ(In(&dlg, name)->isVisible(), page == 1) << name;
        for (const char* name : {"L_Options", "CB_Firmware", "CB_Read_Firm", "CB_Conf",
                                 "CB_Read_Conf", "Btn_Update", "Btn_Back"})
            EXPECT_EQ(In(&dlg, name)->isVisible(), page == 2) << name;
        EXPECT_TRUE(In(&dlg, "Btn_Cancel")->isVisible()); // on both pages
    }
};

TEST_F(BootSer, TextsAndFirstPage) {
    ports.ports = {1, 2, 10, 12};
    TFBootSer dlg(st, services);
    EXPECT_EQ(dlg.windowTitle(), Text(kTxSerTitle));
    EXPECT_EQ(In<QLabel>(&dlg, "L_SW_Code")->text(), "CF40718");
    EXPECT_EQ(In<QLabel>(&dlg, "L_SW_Desc")->text(), Text(kTxSerDescription));
    const char* steps[] = {"L_Steps1", "L_Steps2", "L_Steps3", "L_Steps4", "L_Steps5"};
    // Runs parallel to the steps array: entry i is the text id for label i, so both must be
    // changed together.
    const int stepTexts[] = {kTxSerStepsIntro, kTxSerStepTurnOff, kTxSerStepBootMode,
                             kTxSerStepSelectPort, kTxSerStepTurnOn};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(In<QLabel>(&dlg, steps[i])->text(), Text(stepTexts[i]));
    EXPECT_EQ(In<QToolButton>(&dlg, "Btn_COM_List")->toolTip(), Text(kTxSerRefreshPortsTip));
    EXPECT_EQ(In<QLabel>(&dlg, "L_Options")->text(), Text(kTxSerOptions));
    const char* boxes[] = {"CB_Firmware", "CB_Read_Firm", "CB_Conf", "CB_Read_Conf"};
    const int boxTexts[] = {kTxSerFirmware, kTxSerReadFirmware, kTxSerConfiguration,
                            kTxSerReadConfiguration};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(In<QCheckBox>(&dlg, boxes[i])->text(), Text(boxTexts[i]));
        // Every option starts ticked; the command line tests rely on this for the boxes they leave
        // alone.
        EXPECT_TRUE(In<QCheckBox>(&dlg, boxes[i])->isChecked()) << boxes[i];
    }
    EXPECT_EQ(In<QPushButton>(&dlg, "Btn_Cancel")->text(), Text(kTxSerCancel));
    EXPECT_EQ(In<QPushButton>(&dlg, "Btn_Next")->text(), Text(kTxSerNext));
    EXPECT_EQ(In<QPushButton>(&dlg, "Btn_Update")->text(), Text(kTxSerExecute));
    // Lower bounds only, so a layout that grows to fit longer texts still passes.
    EXPECT_GE(dlg.width(), 350);
    EXPECT_GE(dlg.height(), 233);

    dlg.show();
    ExpectPage(dlg, 1);
    // Numeric order as probed, not text order; the first port is chosen.
    EXPECT_EQ(Ports(dlg), (QStringList{"COM1", "COM2", "COM10", "COM12"}));
    EXPECT_EQ(In<QComboBox>(&dlg, "CB_Com")->currentText(), "COM1");
    EXPECT_FALSE(In<QComboBox>(&dlg, "CB_Com")->isEditable());
}

TEST_F(BootSer, PortListIsRebuiltOnShowingAndOnRefreshOnly) {
    ports.ports = {3};
    TFBootSer dlg(st, services);
    dlg.show();
    EXPECT_EQ(Ports(dlg), QStringList{"COM3"});
    // Taken after the first showing, so the later comparison counts just the refresh click,
    // however many probes building and showing the dialog took.
    int probes = ports.probes;

    ports.ports = {4, 7};
    // Lets pending events run, so a rebuild triggered by one of them would show up in the next
    // check.
    QCoreApplication::processEvents();
    EXPECT_EQ(Ports(dlg), QStringList{"COM3"}); // unchanged until asked
    In<QToolButton>(&dlg, "Btn_COM_List")->click();
    EXPECT_EQ(Ports(dlg), (QStringList{"COM4", "COM7"}));
    EXPECT_EQ(ports.probes, probes + 1);

    dlg.hide();
    // With nothing to list, the new showing must also drop COM4 and COM7 from the refresh before
    // it.
    ports.ports = {};
    dlg.show();
    EXPECT_TRUE(Ports(dlg).isEmpty());
    EXPECT_EQ(In<QComboBox>(&dlg, "CB_Com")->currentText(), "");
}

TEST_F(BootSer, NextWithoutPortGivesNoPortMessageAndStays) {
    // The fake probe is given no ports here, so the box has no current item when Next is pressed.
    TFBootSer dlg(st, services);
    dlg.show();
    In<QPushButton>(&dlg, "Btn_Next")->click();
    EXPECT_EQ(MessageBox::shown(), QStringList{Text(kTxSerNoPortSelected)});
    ExpectPage(dlg, 1);
    EXPECT_TRUE(launcher.calls.empty());
}

TEST_F(BootSer, ExecuteStartsTheSerialUpdaterAndStaysOnPageTwo) {
    ports.ports = {1, 12};
    TFBootSer dlg(st, services);
    dlg.show();
    // Picks COM12 rather than the preselected COM1, so the command line proves that the user's
    // choice is used.
    In<QComboBox>(&dlg, "CB_Com")->setCurrentIndex(1);
    In<QPushButton>(&dlg, "Btn_Next")->click();
    EXPECT_TRUE(MessageBox::shown().isEmpty());
    ExpectPage(dlg, 2);

    In<QCheckBox>(&dlg, "CB_Firmware")->setChecked(false);
    In<QCheckBox>(&dlg, "CB_Read_Conf")->setChecked(false);
    // Queued ahead because the question comes up while the click is still being handled.
    MessageBox::queueAnswer(false); // the window stays open after the run
    In<QPushButton>(&dlg, "Btn_Update")->click();
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].program, ws / "Ser_40718_Update.exe");
    // The port is written as \\.\COM12, the device form Windows needs for port numbers above 9.
    // Then comes one word per option in a fixed place, with NO for an unticked box: firmware off
    // gives NO, read firmware on gives FR, configuration on gives PW, read configuration off gives
    // NO. Both paths are quoted because a folder such as "Boat One" contains a space.
    EXPECT_EQ(launcher.calls[0].parameters, "\\\\.\\COM12 NO FR PW NO \"" +
                                                ws / "MASTER/sim40718.sim\" \"" +
                                                ws / "PROJECTS/Boat One/bin/\"");
    EXPECT_EQ(launcher.calls[0].tipo, 0);
    EXPECT_EQ(MessageBox::shown().size(), 1); // how the run ended, and whether to close
    EXPECT_TRUE(dlg.isVisible());
    ExpectPage(dlg, 2);

    // Again from the same page; then a new showing starts on page 1 with the ticks kept.
    MessageBox::queueAnswer(false);
    // The launcher's list is not cleared in between, so this run brings it to two calls.
    In<QPushButton>(&dlg, "Btn_Update")->click();
    EXPECT_EQ(launcher.calls.size(), 2u);
    dlg.hide();
    dlg.show();
    ExpectPage(dlg, 1);
    EXPECT_FALSE(In<QCheckBox>(&dlg, "CB_Firmware")->isChecked());
    EXPECT_TRUE(In<QCheckBox>(&dlg, "CB_Read_Firm")->isChecked());
    EXPECT_FALSE(In<QCheckBox>(&dlg, "CB_Read_Conf")->isChecked());
}

TEST_F(BootSer, UpdaterThatCannotStartIsReported) {
    ports.ports = {1};
    // Set before the click, this is the result the fake launcher hands back; its error text has to
    // reach the user along with the program's path.
    launcher.next = {platform::LaunchResult::Outcome::NotStarted, "Permission denied", -1, 0};
    TFBootSer dlg(st, services);
    dlg.show();
    In<QPushButton>(&dlg, "Btn_Next")->click();
    In<QPushButton>(&dlg, "Btn_Update")->click();
    // An ASSERT, because the checks that follow read the last message and need one to exist.
    ASSERT_EQ(MessageBox::shown().size(), 1);
    QString msg = MessageBox::lastShown();
    EXPECT_TRUE(msg.contains(QString::fromStdString(ws / "Ser_40718_Update.exe")))
        << msg.toStdString();
    EXPECT_TRUE(msg.contains("Permission denied")) << msg.toStdString();
    ExpectPage(dlg, 2);
}

TEST_F(BootSer, FolderWithAQuoteIsNotPassedToTheUpdater) {
    ports.ports = {1};
    // Paths go to the updater between double quotes, so a quote inside the folder name would end
    // the argument early and split the rest. The dialog has to stop before launching and say why.
    st.ProjectDir = ws / "PROJECTS/say \"hi\"";
    TFBootSer dlg(st, services);
    dlg.show();
    In<QPushButton>(&dlg, "Btn_Next")->click();
    In<QPushButton>(&dlg, "Btn_Update")->click();
    EXPECT_TRUE(launcher.calls.empty());
    ASSERT_EQ(MessageBox::shown().size(), 1);
    EXPECT_TRUE(MessageBox::lastShown().contains("double quote"));
}

// A port this user may not open is listed, marked, and Next on it says why (the dialout group)
// instead of handing the updater a port it cannot use.
TEST_F(BootSer, PortsTheUserMayNotOpenAreMarkedWithTheReason) {
    ports.ports = {1, 3};
    // COM1 stays in the port list as well: denied only changes how it is presented, not whether it
    // appears.
    ports.denied = {1};
    TFBootSer dlg(st, services);
    dlg.show();
    const QString mark = QString(Default_Text(kTxPortDenied));
    EXPECT_EQ(Ports(dlg), (QStringList{"COM1 " + mark, "COM3"}));
    auto* box = In<QComboBox>(&dlg, "CB_Com");
    // The reason is stored as the item's tooltip. It is kept here because Next must later show
    // exactly the same text.
    const QString help = box->itemData(0, Qt::ToolTipRole).toString();
    EXPECT_TRUE(help.contains("dialout")) << help.toStdString();
    EXPECT_TRUE(help.contains("COM1")) << help.toStdString();
    EXPECT_TRUE(box->itemData(1, Qt::ToolTipRole).toString().isEmpty());

    box->setCurrentIndex(0);
    In<QPushButton>(&dlg, "Btn_Next")->click();
    EXPECT_EQ(MessageBox::shown(), QStringList{help});
    ExpectPage(dlg, 1);

    // Empties the record of the COM1 message, so the check below proves that Next on COM3 said
    // nothing.
    MessageBox::clear();
    box->setCurrentIndex(1);
    In<QPushButton>(&dlg, "Btn_Next")->click();
    EXPECT_TRUE(MessageBox::shown().isEmpty());
    ExpectPage(dlg, 2);
}

// USB serial adapters: listed with the device beside the COM name; one without a COM name gets
// one when Next is pressed on it, or the wizard says why it cannot.
TEST_F(BootSer, UsbAdaptersAreListedAndNamedWhenChosen) {
    using platform::ComLink;
    ports.ports = {1};
    // Each adapter is a COM number and its device, with 0 for one that has no COM name yet. They
    // are listed after the plain ports, so item 1 is the named adapter and item 2 the unnamed one.
    ports.adapters = {{3, "/dev/ttyUSB0"}, {0, "/dev/ttyACM0"}};
    TFBootSer dlg(st, services);
    dlg.show();
    EXPECT_EQ(Ports(dlg), (QStringList{"COM1", "COM3 (/dev/ttyUSB0)", "/dev/ttyACM0"}));

    struct Case {
        int item;
        ComLink naming;
        const char* port;   // the port the updater gets; empty: stays on page 1
        QString said;       // the message shown, empty for none
        const char* listed; // the item's text afterwards
    } cases[] = {
        {1, {}, "COM3", "", "COM3 (/dev/ttyUSB0)"}, // named already: nothing made
        {2,
         {ComLink::Outcome::NoPrefix, 0, "", "/home/u/.wine", ""},
         "",
         QString(Default_Text(kTxUpdAdapterNoPrefix)).arg("/dev/ttyACM0", "/home/u/.wine"),
         "/dev/ttyACM0"},
        {2,
         {ComLink::Outcome::Failed, 0, "", "/home/u/.wine", "Read-only file system"},
         "",
         QString(Default_Text(kTxUpdAdapterFailed))
             .arg("/dev/ttyACM0", "/home/u/.wine", "Read-only file system"),
         "/dev/ttyACM0"},
        {2,
         {ComLink::Outcome::Made, 4, "/home/u/.wine/dosdevices/com4", "/home/u/.wine", ""},
         "COM4",
         QString(Default_Text(kTxUpdAdapterNamed))
             .arg("COM4", "/dev/ttyACM0", "/home/u/.wine/dosdevices/com4"),
         "COM4 (/dev/ttyACM0)"},
    };
    // The order of the rows matters, as they share one dialog and one fake. The two refused
    // namings leave item 2 without a name for the next row, and the successful one comes last
    // because the name it makes lasts into later showings.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed);
        // Hiding and showing again returns the dialog to page 1 and rebuilds the list, so the item
        // is selected only after this.
        dlg.hide();
        dlg.show();
        launcher.calls.clear();
        ports.named.clear();
        ports.naming = c.naming;
        MessageBox::clear();
        In<QComboBox>(&dlg, "CB_Com")->setCurrentIndex(c.item);
        In<QPushButton>(&dlg, "Btn_Next")->click();
        EXPECT_EQ(MessageBox::shown(), c.said.isEmpty() ? QStringList{} : QStringList{c.said});
        // Item 1 is already COM3, so no name may be asked for; item 2 must ask, even in the rows
        // where naming fails.
        EXPECT_EQ(ports.named.empty(), c.item == 1);
        EXPECT_EQ(In<QComboBox>(&dlg, "CB_Com")->itemText(c.item), c.listed);
        // An empty port marks a row where Next is refused, so there is no updater run to check.
        if (!*c.port) {
            ExpectPage(dlg, 1);
            continue;
        }
        ExpectPage(dlg, 2);
        MessageBox::queueAnswer(false);
        In<QPushButton>(&dlg, "Btn_Update")->click();
        ASSERT_EQ(launcher.calls.size(), 1u);
        // rfind with position 0 can match only at the start, making this a "begins with" test. The
        // " FW" after the port also pins the end of the number: COM4 would not pass for COM40.
        EXPECT_EQ(launcher.calls[0].parameters.rfind(std::string("\\\\.\\") + c.port + " FW", 0),
                  0u)
            << launcher.calls[0].parameters;
    }
    // Listed afresh, the adapter keeps the name it was given.
    dlg.hide();
    dlg.show();
    EXPECT_EQ(Ports(dlg), (QStringList{"COM1", "COM3 (/dev/ttyUSB0)", "COM4 (/dev/ttyACM0)"}));
}

TEST_F(BootSer, LanguageChangeReachesTheControls) {
    TFBootSer dlg(st, services);
    // Changed after the dialog was built, so the new texts can reach the controls only through
    // Set_Lang.
    st.Texts[kTxSerStepSelectPort] = "3 - Scegli la porta COM";
    st.Texts[kTxSerRefreshPortsTip] = "Aggiorna";
    dlg.Set_Lang();
    EXPECT_EQ(In<QLabel>(&dlg, "L_Steps4")->text(), "3 - Scegli la porta COM");
    EXPECT_EQ(In<QToolButton>(&dlg, "Btn_COM_List")->toolTip(), "Aggiorna");
}

} // namespace
} // namespace cf::ui::test
