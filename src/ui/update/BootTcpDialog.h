#pragma once
// The Ethernet update wizard: page 1 takes the device's IPv4 address and tests it with pings,
// page 2 chooses the update options and runs the Ethernet updater.

#include "core/update/PingTest.h"
#include "core/workspace/AppState.h"
#include "ui/shared/Services.h"
#include "ui/update/UpdateWizard.h"

#include <array>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace cf::ui {

class LastAddressButton;

class TFBootTCP : public UpdateWizard {
    Q_OBJECT
public:
    TFBootTCP(AppState& st, const Services& services, QWidget* parent = nullptr);

    // Every showing: page 1, the fields filled from LastIpAddress when it is a valid address,
    // no verdict shown and none held.
    void FormShow() override;
    // The ping test of the address in the four fields; shows kTxDeviceFound, kTxDeviceNotFound or
    // kTxCheckIpAddress. A field edited during the test leaves no verdict: the answer was for the
    // address before the edit.
    void LbButton1Click();
    // Next: page 2 and LastIpAddress remembered after a successful test of the address now in
    // the fields, else kTxDeviceNotInNetwork.
    void LbButton2Click();
    // Execute: runs the Ethernet updater with the fields and the options (see Run_Updater).
    void LbButton4Click();
    void Set_Lang() override;

    // True when the latest ping test found the device and no field was edited since.
    bool Esegui_Ping() const { return Esegui_Ping_; }
    std::array<std::string, 4> Ip_Fields() const;
    // The address offered second (hidden when there is none).
    LastAddressButton* Last_Address() const { return Btn_LastAddress; }

    // Tests: the clock of the ping test (the steady clock otherwise).
    void Set_Clock(TickClock* clock) { clock_ = clock ? clock : &steady_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show_Verdict(int text, bool found);
    void Address_Changed();

    SteadyClock steady_;
    TickClock* clock_ = &steady_;
    bool Esegui_Ping_ = false;
    bool pinged_ = false; // the address in the fields was tested (found or not)
    bool pinging_ = false;

    QLabel* L_IP_Address;
    std::array<QLineEdit*, 4> E_IP{};
    LastAddressButton* Btn_LastAddress;
    QLabel* L_Ping;
    QPushButton* Btn_Ping;
    QLabel* LPing;
};

} // namespace cf::ui
