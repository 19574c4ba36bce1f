#pragma once
// The communication settings editor: the device type, the NMEA 2000 settings and the Ethernet
// settings of the active configuration's ParGen.xml. Created once, shown modally any number of
// times; every showing reloads the file, OK checks every value before writing it.

#include "core/catalog/ConfigWarnings.h"
#include "core/editors/FileFingerprint.h"
#include "core/workspace/AppState.h"
#include "core/workspace/ParGenFile.h"

#include <QDialog>
#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace cf::ui {

class TFParGen : public QDialog {
    Q_OBJECT
public:
    explicit TFParGen(AppState& st, QWidget* parent = nullptr);

    // Fills every control from ParGenFile (or the defaults), lays the dialog out and clears the
    // change flag. Runs on every showing; a file that cannot be read is reported once shown.
    void FormShow();

    // The values as the controls hold them, and back.
    ParGenSettings Settings() const;
    void Set_Settings(const ParGenSettings& s);

    // Checks every value; shows the first failure and gives false, or gives true.
    bool Controllo_Dati();

    void Btn_OKClick();
    void Btn_CancelClick();

    // Closing without saving, whichever way (Cancel, Escape, the title bar): after a change it
    // asks kTxExitWithoutSaving first, and stays open on No.
    void reject() override;

    // The warnings about the values as typed: the Ethernet addresses, and what Update Device
    // will refuse or shorten. Shown as marks beside the fields they concern; never blocking OK.
    // A value its check refuses is marked the same way while it is typed, its field tinted.
    const std::vector<ConfigWarning>& Warnings() const { return warnings_; }

    // Lays the dialog out for the device type and the groups' states.
    void Move_GroupBoxs();

    bool Is_Change() const { return isChange_; }
    bool GB_Select_Device_Visible() const { return groupOpen_[0]; }
    bool GB_NMEA2000_Visible() const { return groupOpen_[1]; }
    bool GB_Ethernet_Visible() const { return groupOpen_[2]; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    enum Group { kDevice = 0, kNmea2000 = 1, kEthernet = 2 };

    // Builds every control, step by step in the order below.
    void Build_Controls();
    void Build_Title();
    void Build_Groups();
    void Build_Device_Group();
    void Build_Nmea2000_Group();
    void Build_Ethernet_Group();
    void Build_Warning_Marks();
    void Build_Buttons();
    void Track_Changes();
    void Set_Tab_Order();
    void Set_Lang();
    // Widens the caption columns, the groups and the window to the captions of the language.
    void Fit_Texts();
    void Collapse_Expand_Creation();
    void RePosition_Objects();
    void Btn_GB_Collapse(Group g);
    void Btn_GB_Expande(Group g);
    void Set_Group_Open(Group g, bool open);
    void On_Change();
    void Report_Load_Error();
    void Update_Warnings();
    // The line edit of a field, or null for a field without one.
    QLineEdit* Field_Of(ParGenField field) const;

    AppState& st_;
    bool isChange_ = false;
    bool filling_ = false;
    std::array<bool, 3> groupOpen_{true, true, true};
    int groupWidth_ = 0; // the groups' width for the captions of the language
    QWidget* title_ = nullptr;
    QString loadError_;
    FileFingerprint shown_; // ParGen.xml as it was when the dialog was filled
    std::vector<ConfigWarning> warnings_;
    // Warning marks: beside the data time-out, the FECA time, the IP address, the mask, the
    // gateway and the port, and one in the title strip for anything else.
    enum Mark { kMarkTimeOut, kMarkFeca, kMarkIp, kMarkMask, kMarkGateway, kMarkPort, kMarkOther };
    static Mark Mark_Of(ParGenField field);
    std::array<QToolButton*, 7> marks_{};

    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    std::array<QGroupBox*, 3> groups_{};
    std::array<QToolButton*, 3> collapse_{};
    std::array<QToolButton*, 3> expande_{};

    QComboBox* CB_Select_Device = nullptr;

    QLabel* L_NMEA2000_Baud = nullptr;
    QComboBox* CB_Baud_NMEA2000 = nullptr;
    QLabel* L_NMEA2000_TO = nullptr;
    QLineEdit* E_TO_NMEA2000 = nullptr;
    QCheckBox* CB_En_Peer_NMEA2000 = nullptr;
    QCheckBox* CB_NMEA2000_FilterFECA = nullptr;
    QLineEdit* E_NMEA2000_FilterFECA = nullptr;
    QLabel* L_NMEA2000_DevID = nullptr;
    QLineEdit* E_NMEA2000_DevID = nullptr;

    QLabel* L_Eth_IP = nullptr;
    QLabel* L_Eth_SM = nullptr;
    std::array<QLineEdit*, 12> octets_{}; // E_IP1..4, E_SM1..4, E_GAT1..4
    QCheckBox* CB_Eth_EN_GAT = nullptr;
    QLabel* L_Eth_Port = nullptr;
    QLineEdit* E_PORT = nullptr;
    QLabel* L_Eth_Protocol = nullptr;
    QComboBox* CB_Eth_Protocol = nullptr;

    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
};

} // namespace cf::ui
