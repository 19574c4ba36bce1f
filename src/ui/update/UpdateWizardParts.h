#pragma once
// What the serial and the Ethernet update wizards share: the page of the four update options,
// the button strip, the window's layout of title, pages and buttons, the change of page, and
// running the updater from the options page.

#include "core/update/UpdaterCommand.h"
#include "core/workspace/AppState.h"

#include <string>

class QCheckBox;
class QDialog;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace cf::platform {
class ProcessLauncher;
}

namespace cf::ui {

class UpdateChangeLine;

// How far a step or a read-back option sits in under its heading, on either page.
inline constexpr int kWizardIndent = 20;

struct UpdateOptionsPage {
    QWidget* page = nullptr;
    QLabel* L_Options = nullptr;
    QCheckBox* CB_Firmware = nullptr; // ticked when created, like the other three
    QCheckBox* CB_Read_Firm = nullptr;
    QCheckBox* CB_Conf = nullptr;
    QCheckBox* CB_Read_Conf = nullptr;
    QLabel* L_Run = nullptr; // the updater running, then how it ended; empty until a run
};

struct WizardButtons {
    QFrame* P_Button = nullptr;
    QPushButton* Btn_Update = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_Next = nullptr;
    QPushButton* Btn_Back = nullptr;       // page 2: back to page 1
    UpdateChangeLine* P_Changes = nullptr; // above the strip: what the update changes (page 1)
};

// What both wizards share: `page1` (the wizard's own) and the options page added to `pages`,
// the button strip, and the dialog's layout: the title on top, the pages, the change line and the
// strip below.
void Build_Update_Wizard(QDialog* dialog, QWidget* title, QStackedWidget* pages, QWidget* page1,
                         UpdateOptionsPage& options, WizardButtons& buttons);

// The text entries of the options page's captions, each wizard its own.
struct UpdateOptionsTexts {
    int options;           // L_Options
    int firmware;          // CB_Firmware
    int readFirmware;      // CB_Read_Firm
    int configuration;     // CB_Conf
    int readConfiguration; // CB_Read_Conf
};
void Set_Options_Texts(const UpdateOptionsPage& options, const AppState& st,
                       const UpdateOptionsTexts& texts);

// The options as ticked.
UpdateOptions Chosen_Options(const UpdateOptionsPage& options);

// Shows page 1 (Cancel and Next, Next the default button) or page 2 (Execute, Back and Cancel,
// no default button: Enter does nothing there, so Enter pressed twice never starts the updater;
// Execute takes a click or its access key). On page 2 the focus goes to `firstOption` and the run
// line is emptied.
void Show_Wizard_Page(const WizardButtons& buttons, QStackedWidget* pages, int page,
                      const UpdateOptionsPage& options);

// Unticks Firmware when `firmwareFile` is not there (the updater would have nothing to write).
void Match_Firmware_Option(const UpdateOptionsPage& options, const std::string& firmwareFile);

// Before Execute: true unless Firmware is ticked without `firmwareFile` and the user, asked,
// says No.
bool Confirm_Firmware(QWidget* wizard, const UpdateOptionsPage& options, const AppState& st,
                      const std::string& firmwareFile);

// Execute: runs the updater through Start_Program with the window taking no input, the run line
// saying that it runs; afterwards the run line says how it ended (its exit status, or still
// running at the bound, which is also said in a message naming the program) and the user is
// asked whether to close the wizard. An updater that did not start is said so on the run line.
// Nothing is started while an updater left running earlier is still alive.
void Execute_Update(QDialog* wizard, const UpdateOptionsPage& options,
                    platform::ProcessLauncher* launcher, const AppState& st,
                    const std::string& program, const std::string& parameters);

} // namespace cf::ui
