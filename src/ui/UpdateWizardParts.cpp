/*
 * Creates the widgets that the update wizards share and returns them as structs of plain pointers.
 * Qt's parent widgets own them, so the structs release nothing and their pointers last only as
 * long as those parents. Captions and signal connections are not set here; they are left to the
 * caller.
 */
#include "ui/UpdateWizardParts.h"

#include "ui/Icons.h"
#include "ui/UpdateChangeLine.h"

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace cf::ui {

namespace {
constexpr int kIndent = 20; // a read-back option sits under its heading

// The tick is set before a caller can connect a slot, so the starting state triggers nothing.
QCheckBox* checkBox(QWidget* parent, const char* name) {
    auto* c = new QCheckBox(parent);
    c->setObjectName(name);
    c->setChecked(true);
    return c;
}
} // namespace

UpdateOptionsPage Build_Update_Options_Page(QStackedWidget* pages) {
    UpdateOptionsPage p;
    // The stack is the parent, but the page becomes one of its entries only through addWidget,
    // which is not called here.
    p.page = new QWidget(pages);
    p.page->setObjectName("P_Page2");
    p.L_Options = new QLabel(p.page);
    p.L_Options->setObjectName("L_Options");
    p.CB_Firmware = checkBox(p.page, "CB_Firmware");
    p.CB_Read_Firm = checkBox(p.page, "CB_Read_Firm");
    p.CB_Conf = checkBox(p.page, "CB_Conf");
    p.CB_Read_Conf = checkBox(p.page, "CB_Read_Conf");
    auto* options = new QGridLayout(p.page);
    options->setContentsMargins(16, 6, 16, 0);
    options->setVerticalSpacing(2);
    // Columns 0 and 1 serve as indents: the heading spans all three columns, the main options
    // start in column 1 and the read-back options in column 2.
    options->setColumnMinimumWidth(0, kIndent);
    options->setColumnMinimumWidth(1, kIndent);
    options->addWidget(p.L_Options, 0, 0, 1, 3);
    options->addWidget(p.CB_Firmware, 1, 1, 1, 2);
    options->addWidget(p.CB_Read_Firm, 2, 2);
    options->addWidget(p.CB_Conf, 3, 1, 1, 2);
    options->addWidget(p.CB_Read_Conf, 4, 2);
    // The empty row 5 takes the spare height, which keeps the rows above together at the top.
    options->setRowStretch(5, 1);
    options->setColumnStretch(2, 1);
    return p;
}

WizardButtons Build_Wizard_Layout(QDialog* dialog, QWidget* title, QStackedWidget* pages) {
    WizardButtons b;
    b.P_Button = new QFrame(dialog);
    b.P_Button->setObjectName("P_Button");
    b.Btn_Update = new QPushButton(Glyph_Icon(Glyph::Update), QString(), b.P_Button);
    b.Btn_Update->setObjectName("Btn_Update");
    b.Btn_Cancel = new QPushButton(Glyph_Icon(Glyph::Cancel), QString(), b.P_Button);
    b.Btn_Cancel->setObjectName("Btn_Cancel");
    b.Btn_Next = new QPushButton(Glyph_Icon(Glyph::Next), QString(), b.P_Button);
    b.Btn_Next->setObjectName("Btn_Next");
    for (QPushButton* button : {b.Btn_Update, b.Btn_Cancel, b.Btn_Next}) {
        // QDialog would otherwise let Enter press one of these buttons as its automatic default.
        button->setAutoDefault(false);
        button->setMinimumWidth(90);
    }
    auto* buttons = new QHBoxLayout(b.P_Button);
    buttons->setContentsMargins(16, 6, 10, 8);
    buttons->addWidget(b.Btn_Update);
    buttons->addStretch();
    buttons->addWidget(b.Btn_Cancel);
    buttons->addWidget(b.Btn_Next);

    // The dialog must not have a layout yet, since Qt refuses a second one. Adding the title and
    // the pages also makes the dialog their parent.
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(title);
    layout->addWidget(pages, 1);
    b.P_Changes = new UpdateChangeLine(dialog);
    layout->addWidget(b.P_Changes);
    layout->addWidget(b.P_Button);
    return b;
}

} // namespace cf::ui
