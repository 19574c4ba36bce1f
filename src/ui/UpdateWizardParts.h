#pragma once
// What the serial and the Ethernet update wizards share: the page of the four update options,
// the button strip, and the window's layout of title, pages and buttons.

class QCheckBox;
class QDialog;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace cf::ui {

class UpdateChangeLine;

struct UpdateOptionsPage {
    QWidget* page = nullptr;
    QLabel* L_Options = nullptr;
    QCheckBox* CB_Firmware = nullptr; // ticked when created, like the other three
    QCheckBox* CB_Read_Firm = nullptr;
    QCheckBox* CB_Conf = nullptr;
    QCheckBox* CB_Read_Conf = nullptr;
};

struct WizardButtons {
    QFrame* P_Button = nullptr;
    QPushButton* Btn_Update = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_Next = nullptr;
    UpdateChangeLine* P_Changes = nullptr; // above the strip: what the update changes (page 1)
};

// The options page, a child of `pages`.
UpdateOptionsPage Build_Update_Options_Page(QStackedWidget* pages);

// The button strip, and the dialog's layout: the title on top, the pages, the change line and
// the strip below.
WizardButtons Build_Wizard_Layout(QDialog* dialog, QWidget* title, QStackedWidget* pages);

} // namespace cf::ui
