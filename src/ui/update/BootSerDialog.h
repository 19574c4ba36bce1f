#pragma once
// The serial update wizard: page 1 puts the device into boot mode and picks the COM port,
// page 2 chooses the update options and runs the serial updater.

#include "core/update/SerialPorts.h"
#include "core/workspace/AppState.h"
#include "ui/shared/Services.h"
#include "ui/update/UpdateWizard.h"

#include <vector>

class QComboBox;
class QLabel;
class QToolButton;

namespace cf::ui {

class TFBootSer : public UpdateWizard {
    Q_OBJECT
public:
    TFBootSer(AppState& st, const Services& services, QWidget* parent = nullptr);

    // Every showing: the port list is rebuilt and page 1 shown.
    void FormShow() override;
    void Btn_COM_ListClick();
    // Page 2, or kTxSerNoPortSelected when no port is chosen. A USB serial adapter without a COM
    // name is given one first (and the user told which); where it cannot be, the wizard stays on
    // page 1.
    void Btn_NextClick();
    // Runs the serial updater with the chosen port's COM name and the options (see Run_Updater).
    void Btn_UpdateClick();
    // The numbers of the COM ports present, ascending.
    std::vector<int> EnumPorts();
    // Refills CB_Com from the port probe's list (COM ports, USB serial adapters with their
    // device beside the COM name) and selects the first port.
    void update_ComPort();
    // The port of the chosen item (COM 0 and no device when none is chosen).
    SerialPort Chosen_Port() const;
    void Set_Lang() override;

private:
    bool Name_Chosen_Adapter();
    // Why `port` cannot be opened and how to join the group that may.
    QString Port_Denied_Help(const SerialPort& port) const;

    std::vector<SerialPort> ports_; // the items of CB_Com, in order

    QLabel* L_Steps1;
    QLabel* L_Steps2;
    QLabel* L_Steps3;
    QLabel* L_Steps4;
    QLabel* L_Steps5;
    QComboBox* CB_Com;
    QToolButton* Btn_COM_List;
};

} // namespace cf::ui
