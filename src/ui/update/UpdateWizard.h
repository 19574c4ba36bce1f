#pragma once
// The class both update wizards are made from, the serial and the Ethernet one: the title, the two
// pages (the wizard's own page 1, then the four update options), the line of what the update
// changes and the button strip; the change of page; the texts the two have in common; and running
// the updater from the options page.

#include "core/update/UpdaterCommand.h"
#include "core/workspace/AppState.h"
#include "ui/shared/Services.h"
#include "ui/shared/TitledDialog.h"

#include <functional>
#include <string>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;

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
    // The firmware file the updater would be handed, when it is missing: which file, and where
    // to put it; hidden when it is there.
    QLabel* L_Firmware_Missing = nullptr;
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

// The text entries of the options page's captions, each wizard its own.
struct UpdateOptionsTexts {
    int options;           // L_Options
    int firmware;          // CB_Firmware
    int readFirmware;      // CB_Read_Firm
    int configuration;     // CB_Conf
    int readConfiguration; // CB_Read_Conf
};

// The text entries of what both wizards show, each wizard its own (Back is the same in both).
struct UpdateWizardTexts {
    int title;       // the window's caption
    int description; // under the software code
    UpdateOptionsTexts options;
    int cancel;  // Btn_Cancel
    int next;    // Btn_Next
    int execute; // Btn_Update
};

class UpdateWizard : public TitledDialog {
    Q_OBJECT
public:
    // The options as ticked.
    UpdateOptions Options() const;
    // Page 1's line of what the update changes on the device.
    UpdateChangeLine* Change_Line() const { return buttons_.P_Changes; }

protected:
    // Named `name`, with the title panel and an empty page 1 (P_Page1) for the wizard to fill.
    UpdateWizard(const char* name, AppState& st, const Services& services, QWidget* parent);

    // Once page 1 is filled: the options page, the button strip and the window's layout (the
    // title on top, the pages, the change line and the strip below). Next runs `next`, Execute
    // `execute`, Back shows page 1 and Cancel closes the wizard. Then the texts (again at every
    // change of language), page 1 and the access keys.
    void Finish_Wizard(std::function<void()> next, std::function<void()> execute);

    // What Set_Lang shows of `texts`.
    void Set_Wizard_Texts(const UpdateWizardTexts& texts);
    // 350 by 233 unless the texts of the language need more.
    void Fit_Size();

    // Shows page 1 (Cancel and Next, Next the default button) or page 2 (Execute, Back and
    // Cancel, no default button: Enter does nothing there, so Enter pressed twice never starts the
    // updater; Execute takes a click or its access key). On page 2 the focus goes to the first
    // option and the run line is emptied.
    void Show_Page(int page);
    // The start of every showing: page 1, with Firmware unticked when `firmwareFile` is not there
    // (the updater would have nothing to write).
    void Show_First_Page(const std::string& firmwareFile);

    // Before Execute: true unless Firmware is ticked without `firmwareFile` and the user, asked,
    // says No.
    bool Firmware_Confirmed(const std::string& firmwareFile);
    // Execute: runs the updater through Start_Program with the window taking no input, the run
    // line saying that it runs; afterwards the run line says how it ended (its exit status, or
    // still running at the bound, which is also said in a message naming the program) and the user
    // is asked whether to close the wizard. An updater that did not start is said so on the run
    // line. Nothing is started while an updater left running earlier is still alive.
    void Run_Updater(const std::string& program, const std::string& parameters);

    Services services_;
    QStackedWidget* Pages;
    QWidget* P_Page1;
    UpdateOptionsPage options_;
    WizardButtons buttons_;

private:
    void FormCreate();
};

} // namespace cf::ui
