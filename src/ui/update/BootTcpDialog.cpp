#include "ui/update/BootTcpDialog.h"

#include "core/update/IpAddress.h"
#include "core/update/UpdaterCommand.h"
#include "platform/Pinger.h"
#include "ui/shared/AddressChoice.h"
#include "ui/shared/MessageBox.h"
#include "ui/shared/WindowKit.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace cf::ui {

namespace {
constexpr char kDeviceName[] = " GW40718";
} // namespace

TFBootTCP::TFBootTCP(AppState& st, const Services& services, QWidget* parent)
    : UpdateWizard("FBootTCP", st, services, parent) {
    // Page 1: the address in four fields with dots between them, and the ping test.
    L_IP_Address = Make_Label(P_Page1, "L_IP_Address");
    auto* address = new QHBoxLayout;
    address->setContentsMargins(kWizardIndent, 0, 0, 0);
    address->setSpacing(4);
    const char* fieldNames[] = {"E_IP1", "E_IP2", "E_IP3", "E_IP4"};
    const char* dotNames[] = {"Label2", "Label3", "Label4"};
    for (int i = 0; i < 4; ++i) {
        E_IP[i] = new QLineEdit(QStringLiteral("0"), P_Page1);
        E_IP[i]->setObjectName(fieldNames[i]);
        E_IP[i]->setFixedWidth(48);
        address->addWidget(E_IP[i]);
        if (i < 3) {
            E_IP[i]->installEventFilter(this);
            QLabel* dot = Make_Label(P_Page1, dotNames[i]);
            dot->setText(QStringLiteral("."));
            address->addWidget(dot);
        }
    }
    address->addStretch();
    L_IP_Address->setBuddy(E_IP[0]);
    Btn_LastAddress = new LastAddressButton(
        st_,
        [this](const QString& ip) {
            std::string f[4];
            if (!Valid_IP(ip.toStdString(), f[0], f[1], f[2], f[3])) return;
            for (int i = 0; i < 4; ++i)
                E_IP[i]->setText(QStr(f[i]));
            E_IP[0]->setFocus(Qt::OtherFocusReason);
        },
        P_Page1);
    auto* second = new QHBoxLayout;
    second->setContentsMargins(kWizardIndent, 0, 0, 0);
    second->addWidget(Btn_LastAddress);
    second->addStretch();
    L_Ping = Make_Label(P_Page1, "L_Ping");
    Btn_Ping = new QPushButton(P_Page1);
    Btn_Ping->setObjectName("Btn_Ping");
    Btn_Ping->setAutoDefault(false);
    Btn_Ping->setMinimumWidth(90);
    LPing = Make_Bold_Label(P_Page1, "LPing");
    auto* ping = new QHBoxLayout;
    ping->setContentsMargins(kWizardIndent, 0, 0, 0);
    ping->addWidget(Btn_Ping);
    ping->addSpacing(12);
    ping->addWidget(LPing, 1);

    auto* p1 = new QVBoxLayout(P_Page1);
    p1->setContentsMargins(16, 6, 16, 0);
    p1->setSpacing(4);
    p1->addWidget(L_IP_Address);
    p1->addLayout(address);
    p1->addLayout(second);
    p1->addSpacing(6);
    p1->addWidget(L_Ping);
    p1->addLayout(ping);
    p1->addStretch();

    // The address that answered is the address used: any edit of a field clears the success.
    for (QLineEdit* field : E_IP)
        connect(field, &QLineEdit::textChanged, this, &TFBootTCP::Address_Changed);
    connect(Btn_Ping, &QPushButton::clicked, this, &TFBootTCP::LbButton1Click);
    Finish_Wizard([this] { LbButton2Click(); }, [this] { LbButton4Click(); });
}

void TFBootTCP::Set_Lang() {
    Set_Wizard_Texts({.title = kTxTcpTitle,
                      .description = kTxTcpTitle,
                      .options = {kTxTcpOptions, kTxTcpFirmware, kTxTcpReadFirmware,
                                  kTxTcpConfiguration, kTxTcpReadConfiguration},
                      .cancel = kTxTcpCancel,
                      .next = kTxTcpNext,
                      .execute = kTxTcpExecute});
    L_Ping->setText(Tx(st_, kTxTcpPingLabel));
    Btn_Ping->setText(Tx(st_, kTxTcpPing));
    Btn_LastAddress->Offer(Btn_LastAddress->Address().toStdString());
    Fit_Size();
}

void TFBootTCP::Address_Changed() {
    pinged_ = false;
    if (!Esegui_Ping_) return;
    Esegui_Ping_ = false;
    LPing->clear();
    LPing->setToolTip(QString());
}

void TFBootTCP::FormShow() {
    Show_First_Page(Tcp_Firmware_Path(st_));
    LPing->clear();
    // This configuration's converter first; the address used last when it has none.
    const std::string address = Converter_Address(st_, st_.LastIpAddress);
    std::string ip[4];
    if (!address.empty() && Valid_IP(address, ip[0], ip[1], ip[2], ip[3]))
        for (int i = 0; i < 4; ++i)
            E_IP[i]->setText(QStr(ip[i]));
    // The address used last, one click away when it is not the one filled in.
    const std::string second = Second_Address(st_, Used_Address(st_));
    Btn_LastAddress->Offer(Valid_IP(second, ip[0], ip[1], ip[2], ip[3]) ? second : std::string());
    L_IP_Address->setText(Tx(st_, kTxTcpIpAddressLabel) + QLatin1String(kDeviceName));
    Fit_Size();
    Esegui_Ping_ = false;
    pinged_ = false;
}

bool TFBootTCP::eventFilter(QObject* watched, QEvent* event) {
    // E_IP1KeyPress .. E_IP3KeyPress: a dot moves on to the next field instead of being typed.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->text() == QLatin1String(".")) {
        for (int i = 0; i < 3; ++i) {
            if (watched != E_IP[i]) continue;
            // The tab reason makes a QLineEdit select its contents, so the next digit replaces the
            // old number instead of being added to it. The dot is swallowed even when the next
            // field cannot take the focus.
            QLineEdit* next = E_IP[i + 1];
            if (next->isEnabled() && next->isVisible() && next->focusPolicy() != Qt::NoFocus)
                next->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The texts as typed, neither checked nor trimmed.
std::array<std::string, 4> TFBootTCP::Ip_Fields() const {
    return {E_IP[0]->text().toStdString(), E_IP[1]->text().toStdString(),
            E_IP[2]->text().toStdString(), E_IP[3]->text().toStdString()};
}

// Sets colour and text, green for found and red otherwise. The tooltip is left to the caller,
// which puts the reason for a failure there.
void TFBootTCP::Show_Verdict(int text, bool found) {
    QPalette p = LPing->palette();
    p.setColor(QPalette::WindowText, found ? QColor(0, 128, 0) : QColor(255, 0, 0));
    LPing->setPalette(p);
    LPing->setText(Tx(st_, text));
}

void TFBootTCP::LbButton1Click() {
    // Window events are processed between echoes; a second press meanwhile is not a new test.
    if (pinging_) return;
    pinging_ = true;
    Esegui_Ping_ = false;
    PingVerdict v;
    const std::array<std::string, 4> tested = Ip_Fields();
    if (services_.pinger) {
        v = Ping_Test(tested, *services_.pinger, *clock_,
                      [] { QCoreApplication::processEvents(); });
    } else {
        v.Text = kTextCheckIpAddress;
        v.Error = "no ICMP echo available";
    }
    // A field edited while the echoes went out: the answer was for another address.
    Esegui_Ping_ = v.Found && Ip_Fields() == tested;
    if (v.Found && !Esegui_Ping_) {
        LPing->clear();
        LPing->setToolTip(QString());
        pinging_ = false;
        return;
    }
    if (v.NotPermitted) {
        // The system let no echo out: say what to change instead of blaming the address.
        Show_Verdict(v.Text, false);
        LPing->setText(Tx(st_, kTxPingNotPermitted));
        LPing->setToolTip(QStr(v.Error));
        pinging_ = false;
        MessageBox::error(this, Tx(st_, kTxPingNotPermittedHelp,
                                   {QCoreApplication::applicationFilePath(), QStr(v.Error)}));
        return;
    }
    Show_Verdict(v.Text, v.Found);
    pinged_ = true;
    // Why an echo could not be sent (unresolved name, no ICMP socket allowed, ...).
    LPing->setToolTip(QStr(v.Error));
    pinging_ = false;
}

void TFBootTCP::LbButton2Click() {
    if (!Esegui_Ping_) {
        // Without a test of the address now in the fields, the ping comes first; after one
        // that found nothing, the device is not there.
        MessageBox::error(this, pinged_ ? Tx(st_, kTextDeviceNotInNetwork)
                                        : Tx(st_, kTxTcpPingFirst,
                                             {Btn_Ping->text().remove('&'), Tx(st_, kTxTcpNext)}));
        return;
    }
    Show_Page(2);
    st_.LastIpAddress = Join_Ip(Ip_Fields());
    st_.LastIpAddressUsed = true;
}

void TFBootTCP::LbButton4Click() {
    if (!Firmware_Confirmed(Tcp_Firmware_Path(st_))) return;
    Run_Updater(Tcp_Updater_Path(st_), Tcp_Parameters(st_, Ip_Fields(), Options()));
}

} // namespace cf::ui
