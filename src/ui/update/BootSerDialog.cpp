/*
 * Builds the boot-mode page of the serial update wizard and turns the chosen port into a parameter
 * of the updater. Each showing refills the combo box and ports_ together, and an item's index in
 * one is its index in the other, so entries must be added or removed in both. Next turns away an
 * empty or denied choice and gets a COM number for an adapter that has none before page 2 appears.
 * Execute then reads the port again from the combo box, which keeps its selection while page 1 is
 * hidden.
 */
#include "ui/update/BootSerDialog.h"

#include "platform/PortProbe.h"
#include "ui/shared/Icons.h"
#include "ui/shared/MessageBox.h"
#include "ui/shared/WindowKit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace cf::ui {

TFBootSer::TFBootSer(AppState& st, const Services& services, QWidget* parent)
    : UpdateWizard("FBootSer", st, services, parent) {
    // Page 1: the boot-mode steps with the port choice between steps 3 and 4.
    L_Steps1 = Make_Label(P_Page1, "L_Steps1");
    L_Steps2 = Make_Label(P_Page1, "L_Steps2");
    L_Steps3 = Make_Label(P_Page1, "L_Steps3");
    L_Steps4 = Make_Label(P_Page1, "L_Steps4");
    L_Steps5 = Make_Label(P_Page1, "L_Steps5");
    CB_Com = new QComboBox(P_Page1);
    CB_Com->setObjectName("CB_Com");
    CB_Com->setEditable(false);
    CB_Com->setMinimumWidth(140);
    L_Steps4->setBuddy(CB_Com);
    Btn_COM_List = new QToolButton(P_Page1);
    Btn_COM_List->setObjectName("Btn_COM_List");
    Btn_COM_List->setIcon(Glyph_Icon(Glyph::Refresh));
    Btn_COM_List->setAutoRaise(true);
    // Column 0 is only an indent: the intro spans all three columns, the steps start in column 1.
    // Column 2 and the empty row 6 take the spare width and height, which keeps the lines together
    // at the top left.
    auto* steps = new QGridLayout(P_Page1);
    steps->setContentsMargins(16, 6, 16, 0);
    steps->setVerticalSpacing(2);
    steps->setColumnMinimumWidth(0, kWizardIndent);
    steps->addWidget(L_Steps1, 0, 0, 1, 3);
    steps->addWidget(L_Steps2, 1, 1, 1, 2);
    steps->addWidget(L_Steps3, 2, 1, 1, 2);
    steps->addWidget(L_Steps4, 3, 1, 1, 2);
    auto* port = new QHBoxLayout;
    port->setContentsMargins(kWizardIndent, 0, 0, 0);
    port->addWidget(CB_Com);
    port->addWidget(Btn_COM_List);
    port->addStretch();
    steps->addLayout(port, 4, 1, 1, 2);
    steps->addWidget(L_Steps5, 5, 1, 1, 2);
    steps->setRowStretch(6, 1);
    steps->setColumnStretch(2, 1);

    connect(Btn_COM_List, &QToolButton::clicked, this, &TFBootSer::Btn_COM_ListClick);
    // Stays last: it puts the filled P_Page1 into the stack and creates the page 2 boxes and the
    // buttons that Set_Lang writes to through Set_Wizard_Texts.
    Finish_Wizard([this] { Btn_NextClick(); }, [this] { Btn_UpdateClick(); });
}

void TFBootSer::Set_Lang() {
    Set_Wizard_Texts({.title = kTxSerTitle,
                      .description = kTxSerDescription,
                      .options = {kTxSerOptions, kTxSerFirmware, kTxSerReadFirmware,
                                  kTxSerConfiguration, kTxSerReadConfiguration},
                      .cancel = kTxSerCancel,
                      .next = kTxSerNext,
                      .execute = kTxSerExecute});
    L_Steps1->setText(Tx(st_, kTxSerStepsIntro));
    L_Steps2->setText(Tx(st_, kTxSerStepTurnOff));
    L_Steps3->setText(Tx(st_, kTxSerStepBootMode));
    L_Steps4->setText(Tx(st_, kTxSerStepSelectPort));
    L_Steps5->setText(Tx(st_, kTxSerStepTurnOn));
    Btn_COM_List->setToolTip(Tx(st_, kTxSerRefreshPortsTip));
    // The window has a fixed size, so it is measured again once all the new captions are in place.
    Fit_Size();
}

void TFBootSer::FormShow() {
    update_ComPort();
    Show_First_Page(Serial_Firmware_Path(st_));
}

std::vector<int> TFBootSer::EnumPorts() {
    return services_.ports ? services_.ports->Enum_Ports() : std::vector<int>{};
}

void TFBootSer::update_ComPort() {
    CB_Com->clear();
    ports_ = services_.ports ? services_.ports->List_Ports() : std::vector<SerialPort>{};
    for (const SerialPort& p : ports_) {
        // A port this user may not open is listed, marked, with the reason as its tooltip.
        CB_Com->addItem(QStr(Port_Label(p)) +
                        (p.denied ? QLatin1Char(' ') + Tx(st_, kTxPortDenied) : QString()));
        if (p.denied)
            CB_Com->setItemData(CB_Com->count() - 1, Port_Denied_Help(p), Qt::ToolTipRole);
    }
    // The first port may be a denied one; Btn_NextClick turns it away. With no ports the index is
    // -1, for which Chosen_Port returns a default SerialPort.
    CB_Com->setCurrentIndex(CB_Com->count() > 0 ? 0 : -1);
}

QString TFBootSer::Port_Denied_Help(const SerialPort& port) const {
    QString user = QString::fromLocal8Bit(qgetenv("USER"));
    // With USER unset or empty the help shows the literal $USER, which a shell expands by itself.
    if (user.isEmpty()) user = QStringLiteral("$USER");
    return Tx(st_, kTxPortDeniedHelp, {QStr(Port_Label(port)), user});
}

SerialPort TFBootSer::Chosen_Port() const {
    int i = CB_Com->currentIndex();
    return i >= 0 && i < static_cast<int>(ports_.size()) ? ports_[i] : SerialPort{};
}

// Needs a valid current index and a port service and checks neither; Btn_NextClick makes sure of
// both before the call. Every outcome but Made shows an error and returns false, which keeps the
// wizard on page 1.
bool TFBootSer::Name_Chosen_Adapter() {
    const int i = CB_Com->currentIndex();
    const QString device = QStr(ports_[i].device);
    platform::ComLink r = services_.ports->Name_Adapter(ports_[i].device);
    switch (r.outcome) {
    case platform::ComLink::Outcome::Made:
        // The number goes into ports_ because Btn_UpdateClick builds the COM name from there. The
        // item text is rebuilt without the denied mark, as a denied port never gets this far.
        ports_[i].com = r.com;
        CB_Com->setItemText(i, QStr(Port_Label(ports_[i])));
        MessageBox::information(
            this, Tx(st_, kTxUpdAdapterNamed).arg(QStr(Com_Name(r.com)), device, QStr(r.link)));
        return true;
    case platform::ComLink::Outcome::NoPrefix:
        MessageBox::error(this, Tx(st_, kTxUpdAdapterNoPrefix).arg(device, QStr(r.prefix)));
        return false;
    case platform::ComLink::Outcome::Failed:
        break;
    }
    MessageBox::error(this,
                      Tx(st_, kTxUpdAdapterFailed).arg(device, QStr(r.prefix), QStr(r.error)));
    return false;
}

void TFBootSer::Btn_COM_ListClick() {
    update_ComPort();
}

void TFBootSer::Btn_NextClick() {
    // The text is empty when no item is selected. The denied check comes before the naming, so no
    // COM name is made for a port the user may not open.
    if (CB_Com->currentText().isEmpty()) {
        MessageBox::error(this, Tx(st_, kTxSerNoPortSelected));
        return;
    }
    if (Chosen_Port().denied) {
        MessageBox::error(this, Port_Denied_Help(Chosen_Port()));
        return;
    }
    // An adapter without a COM name gets one now, or the wizard stays here and says why.
    if (Chosen_Port().com <= 0 && (!services_.ports || !Name_Chosen_Adapter())) return;
    Show_Page(2);
}

void TFBootSer::Btn_UpdateClick() {
    if (!Firmware_Confirmed(Serial_Firmware_Path(st_))) return;
    Run_Updater(Serial_Updater_Path(st_),
                Serial_Parameters(st_, Com_Name(Chosen_Port().com), Options()));
}

} // namespace cf::ui
