#pragma once
// The main window: the start-up sequence, the four numbered steps and the dialogs behind them.

#include "core/workspace/AppState.h"
#include "ui/options/UpdateTimer.h"
#include "ui/shared/Services.h"

#include <QWidget>
#include <array>
#include <set>
#include <string>
#include <vector>

class QAbstractButton;
class QDialog;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace cf {
struct WorkspaceProblem;
} // namespace cf

namespace cf::ui {

class TFNew_Project;
class TFOpenConf;
class TFBootSer;
class TFBootTCP;
class TFAbout;
class TFSoftOptions;
class TFParGen;
class TFReceive_NMEA2000_Frame;

class TFQuillmarcheFirmWare : public QWidget {
    Q_OBJECT
public:
    // Runs the start-up sequence with the workspace beside `executablePath`. The dialogs come
    // later, each at its first use (see below).
    TFQuillmarcheFirmWare(AppState& st, const Services& services, const std::string& executablePath,
                          QWidget* parent = nullptr);
    ~TFQuillmarcheFirmWare() override;

    // The one handler of the eight buttons.
    void Btn_Click(QAbstractButton* button);
    void Create_New_Project();
    void Open_Project();
    // Step 4: builds the two device images, asks first when the configuration has no
    // communication settings file or no receive row, writes the images, then opens the update
    // wizard of the device type. An error or a No ends the step.
    void Update_Device();
    // Starts an updater with its parameter string and waits for it to end, at most 150 s; an
    // updater that cannot be started is shown in an error box. The update wizards run it.
    void Start_Program(const std::string& NomeSW, const std::string& Parameter, int tipo);
    // The device type of the active configuration (Device_Type of ParGen.xml, 0 by default).
    int Select_Type() const;
    void Set_Files();
    // Writes the settings file; an error is shown, and false returned.
    bool Save_Setting();
    // Puts the texts of the table into the controls (the configuration lines excepted).
    void Set_Lang();
    // Tells every window that the language changed: this one re-applies the texts of the table
    // (its configuration lines and update link included), and so does each dialog.
    void Change_Language();
    // Enables Timer_Update exactly when both internet switches are on; enabling a running timer
    // does not restart its countdown.
    void Set_Update_Timer();
    // Opens the maker's home page.
    void L_TarnwickClick();

    UpdateTimer* Timer_Update() const { return Timer_Update_; }
    QLabel* LL_Update() const { return LL_Update_; }

    // The dialogs, shown modally. Each is created at its first use and kept for the rest of the
    // run, so the main window shows without waiting for them. Created late, a dialog still takes
    // the software code and the texts of the language in use then, and follows every later change
    // of language as the others do.
    TFNew_Project* FNew_Project();
    TFOpenConf* FOpenConf();
    TFBootSer* FBootSer(); // serial update wizard (device types other than 1)
    TFBootTCP* FBootTCP(); // Ethernet update wizard (device type 1)
    TFAbout* FAbout();
    // Wired when created: its language pick runs Change_Language, its OK arms Timer_Update. Each
    // tick of Timer_Update runs its Check_Version.
    TFSoftOptions* FSoftOptions();
    TFParGen* FParGen();                                 // communication settings editor
    TFReceive_NMEA2000_Frame* FReceive_NMEA2000_Frame(); // receive frame editor
    // All eight, in the order of the program entry, each created now if it was not yet (for
    // what looks at every window: screenshots, the walks of the tests).
    std::vector<QDialog*> All_Dialogs();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The start-up sequence: the text table emptied, the window laid out, the workspace, the
    // settings, the update timer, the titles, the language, the remembered configuration, the
    // texts, the configuration's files, the step lines and the keyboard; then a workspace folder
    // that could not be made is reported, and the window centred on the screen.
    void FormCreate(const std::string& executablePath);
    // The controls at their places, as steps in the order of creation.
    void Build_Layout();
    void Place_Title_Area();
    void Place_Picture_Buttons();
    void Place_Configuration_Box();
    void Place_Step_Labels();
    void Place_Step_Buttons();
    void Show_Used_Step_Labels();
    void Place_Step_State_Lines();
    void Place_Maker_Link();
    void Place_Separator_And_Update_Link();
    void Create_Update_Timer();
    void Connect_Controls();
    // WindowTitle, SoftwareCode and ProductDescription, and what shows them: the caption, the
    // title area and the maker's link.
    void Set_Titles();
    // A workspace folder that could not be created: said once, start-up goes on.
    void Report_Workspace_Problem(const WorkspaceProblem& problem);
    void Centre_On_Screen();
    void FormClose();
    void Show_Configuration_Lines();
    // Set_Lang without the step lines: the texts of the table into the controls.
    void Put_Texts();
    // Steps 2 to 4 answer only with a configuration active (a tooltip says why otherwise), and
    // each shows its state in the line beside its button; then the access keys follow the
    // captions and tooltips.
    void Show_Steps();
    // Show_Steps without the access keys.
    void Show_Step_States();
    void Show_Options();
    // The questions before images that carry the defaults or forward nothing; true to go on.
    bool Confirm_Update();
    // The update wizard of the device type: Ethernet for 1, serial for any other value.
    void Open_Update_Wizard(int deviceType);
    // After each tick of Timer_Update: LL_Update shows kTxMainNewVersion as a link to the download
    // page when a newer version exists, and is hidden otherwise.
    void Timer_UpdateChecked(bool newer);
    // LL_Update's link to the download page, in the current language.
    void Show_Update_Link();
    void LL_UpdateLinkClick(const QString& link);

    AppState& st_;
    Services services_;
    std::set<std::string> historyReported_; // configurations whose record failed, said once

    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QLabel* L_Begin;
    QFrame* Shape2;
    QLabel* L_Name_Conf;
    QLabel* L_Name_Conf_L2;
    std::array<QLabel*, 8> L_Step{};
    std::array<QLabel*, 3> L_Step_State{}; // the state lines of steps 2, 3 and 4
    QPushButton* Btn_New;
    QPushButton* Btn_Open;
    QPushButton* Btn_Prm_Gen;
    QPushButton* Btn_Receive_NMEA;
    QPushButton* Btn_CreateBin;
    QPushButton* Btn_Info;
    QPushButton* Btn_Opz;
    QPushButton* Btn_Close;
    QLabel* L_Tarnwick;
    QFrame* Shape1;
    QLabel* LL_Update_;
    UpdateTimer* Timer_Update_;

    TFNew_Project* FNew_Project_ = nullptr;
    TFOpenConf* FOpenConf_ = nullptr;
    TFBootSer* FBootSer_ = nullptr;
    TFBootTCP* FBootTCP_ = nullptr;
    TFAbout* FAbout_ = nullptr;
    TFSoftOptions* FSoftOptions_ = nullptr;
    TFParGen* FParGen_ = nullptr;
    TFReceive_NMEA2000_Frame* FReceive_NMEA2000_Frame_ = nullptr;
};

} // namespace cf::ui
