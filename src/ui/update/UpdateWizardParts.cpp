/*
 * Creates the widgets the two update wizards have in common and runs the updater for them.
 * Build_Update_Wizard fills two structs of widget pointers and the other functions take those
 * structs back, so it has to come first. The widgets belong to their Qt parents, and a copied
 * struct points at the same ones. The user's choice lives in the four check boxes and is read from
 * them whenever it is needed. Execute_Update hands the command to Start_Program and turns the
 * result into the run line and the closing question.
 */
#include "ui/update/UpdateWizardParts.h"

#include "ui/shared/Icons.h"
#include "ui/shared/MessageBox.h"
#include "ui/shared/WindowKit.h"
#include "ui/update/UpdateChangeLine.h"
#include "ui/update/UpdaterStart.h"

#include "platform/ProcessLauncher.h"

#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace cf::ui {

namespace {
QCheckBox* checkBox(QWidget* parent, const char* name) {
    auto* c = new QCheckBox(parent);
    c->setObjectName(name);
    c->setChecked(true);
    return c;
}
// The grid has three columns, the first two serving as indents. Firmware and configuration start
// in column 1, one indent in; their read-back options start in column 2, two indents in, so at
// least 40 pixels with kWizardIndent at 20.
UpdateOptionsPage Build_Options_Page(QStackedWidget* pages) {
    UpdateOptionsPage p;
    p.page = new QWidget(pages);
    p.page->setObjectName("P_Page2");
    p.L_Options = Make_Label(p.page, "L_Options");
    p.CB_Firmware = checkBox(p.page, "CB_Firmware");
    p.CB_Read_Firm = checkBox(p.page, "CB_Read_Firm");
    p.CB_Conf = checkBox(p.page, "CB_Conf");
    p.CB_Read_Conf = checkBox(p.page, "CB_Read_Conf");
    auto* options = new QGridLayout(p.page);
    options->setContentsMargins(16, 6, 16, 0);
    options->setVerticalSpacing(2);
    options->setColumnMinimumWidth(0, kWizardIndent);
    options->setColumnMinimumWidth(1, kWizardIndent);
    options->addWidget(p.L_Options, 0, 0, 1, 3);
    options->addWidget(p.CB_Firmware, 1, 1, 1, 2);
    options->addWidget(p.CB_Read_Firm, 2, 2);
    options->addWidget(p.CB_Conf, 3, 1, 1, 2);
    options->addWidget(p.CB_Read_Conf, 4, 2);
    p.L_Run = Make_Label(p.page, "L_Run");
    // Without wrapping, a long outcome would ask for more width, while showRunLine can only make
    // room in height.
    p.L_Run->setWordWrap(true);
    p.L_Run->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    options->addWidget(p.L_Run, 5, 0, 1, 3);
    options->setRowStretch(5, 1); // the run line takes the room below the options
    // Spare width goes to the last column, which keeps the two indent columns at their minimum.
    options->setColumnStretch(2, 1);
    return p;
}

WizardButtons Build_Layout(QDialog* dialog, QWidget* title, QStackedWidget* pages) {
    WizardButtons b;
    b.P_Button = new QFrame(dialog);
    b.P_Button->setObjectName("P_Button");
    b.Btn_Update = new QPushButton(Glyph_Icon(Glyph::Update), QString(), b.P_Button);
    b.Btn_Update->setObjectName("Btn_Update");
    b.Btn_Cancel = new QPushButton(Glyph_Icon(Glyph::Cancel), QString(), b.P_Button);
    b.Btn_Cancel->setObjectName("Btn_Cancel");
    b.Btn_Next = new QPushButton(Glyph_Icon(Glyph::Next), QString(), b.P_Button);
    b.Btn_Next->setObjectName("Btn_Next");
    b.Btn_Back = new QPushButton(Glyph_Icon(Glyph::Previous), QString(), b.P_Button);
    b.Btn_Back->setObjectName("Btn_Back");
    for (QPushButton* button : {b.Btn_Update, b.Btn_Back, b.Btn_Cancel, b.Btn_Next}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // press whichever has the focus. With this off, the setDefault calls in Show_Wizard_Page
        // alone decide what Enter does.
        button->setAutoDefault(false);
        button->setMinimumWidth(90);
    }
    auto* buttons = new QHBoxLayout(b.P_Button);
    buttons->setContentsMargins(16, 6, 10, 8);
    buttons->addWidget(b.Btn_Update);
    buttons->addStretch();
    buttons->addWidget(b.Btn_Back);
    buttons->addWidget(b.Btn_Cancel);
    buttons->addWidget(b.Btn_Next);

    QVBoxLayout* layout = Titled_Column(dialog, title);
    // The pages take all extra height, so when showRunLine makes the window taller the gain
    // reaches the run line and not the strip.
    layout->addWidget(pages, 1);
    b.P_Changes = new UpdateChangeLine(dialog);
    layout->addWidget(b.P_Changes);
    layout->addWidget(b.P_Button);
    return b;
}
} // namespace

// Overwrites `options` and `buttons`. Captions are still empty and all four buttons still shown
// afterwards, so the texts and a call of Show_Wizard_Page have to follow.
void Build_Update_Wizard(QDialog* dialog, QWidget* title, QStackedWidget* pages, QWidget* page1,
                         UpdateOptionsPage& options, WizardButtons& buttons) {
    options = Build_Options_Page(pages);
    // The order fixes the indexes, 0 for `page1` and 1 for the options page; Show_Wizard_Page
    // counts on it.
    pages->addWidget(page1);
    pages->addWidget(options.page);
    buttons = Build_Layout(dialog, title, pages);
    // The structs are captured by value because the references may not outlive this call. With
    // `dialog` as context, the connection ends when the dialog is destroyed.
    QObject::connect(buttons.Btn_Back, &QPushButton::clicked, dialog,
                     [b = buttons, pages, o = options] { Show_Wizard_Page(b, pages, 1, o); });
}

void Set_Options_Texts(const UpdateOptionsPage& options, const AppState& st,
                       const UpdateOptionsTexts& texts) {
    options.L_Options->setText(Tx(st, texts.options));
    options.CB_Firmware->setText(Tx(st, texts.firmware));
    options.CB_Read_Firm->setText(Tx(st, texts.readFirmware));
    options.CB_Conf->setText(Tx(st, texts.configuration));
    options.CB_Read_Conf->setText(Tx(st, texts.readConfiguration));
}

// The four values are matched by position, so their order has to follow the fields of
// UpdateOptions. Execute_Update lists the boxes in the same order.
UpdateOptions Chosen_Options(const UpdateOptionsPage& options) {
    return {options.CB_Firmware->isChecked(), options.CB_Read_Firm->isChecked(),
            options.CB_Conf->isChecked(), options.CB_Read_Conf->isChecked()};
}

void Show_Wizard_Page(const WizardButtons& buttons, QStackedWidget* pages, int page,
                      const UpdateOptionsPage& options) {
    // Pages count from 1 and the stack from 0, so page 2 is index 1.
    pages->setCurrentIndex(page - 1);
    buttons.Btn_Next->setVisible(page == 1);
    buttons.Btn_Back->setVisible(page == 2);
    buttons.Btn_Update->setVisible(page == 2);
    if (buttons.P_Changes) buttons.P_Changes->setVisible(page == 1);
    buttons.Btn_Next->setDefault(page == 1);
    buttons.Btn_Update->setDefault(false); // writing the device is never the default
    if (page == 2) {
        options.L_Run->clear();
        // Has to come after Btn_Next is hidden, since Qt moves the focus on by itself when the
        // widget holding it disappears.
        options.CB_Firmware->setFocus(Qt::OtherFocusReason);
    }
}

namespace {
// The order of the tests matters: a signal is reported only when there is no exit status. An
// exitCode of 3 gives the status text, -1 with exitSignal 9 the signal text, and -1 with 0 the
// unknown one. NotStarted has no text here, so the caller has to deal with it first.
QString outcomeText(const AppState& st, const platform::LaunchResult& r, const QString& program) {
    using Outcome = platform::LaunchResult::Outcome;
    if (r.outcome == Outcome::StillRunning) return Tx(st, kTxUpdLeftRunning).arg(program);
    if (r.exitCode >= 0) return Tx(st, kTxUpdEndedWithStatus).arg(program).arg(r.exitCode);
    if (r.exitSignal > 0) return Tx(st, kTxUpdEndedBySignal).arg(program).arg(r.exitSignal);
    return Tx(st, kTxUpdEndedUnknown).arg(program);
}

// Shows `text` in the run line, the window growing taller when the wrapped text needs it.
void showRunLine(QDialog* wizard, QLabel* line, const QString& text) {
    line->setText(text);
    // Laid out at once, so that the sizes measured next belong to the new text.
    if (wizard->layout()) wizard->layout()->activate();
    const int missing = line->heightForWidth(line->width()) - line->height();
    if (missing > 0) {
        wizard->setFixedHeight(wizard->height() + missing);
        if (wizard->layout()) wizard->layout()->activate();
    }
}
} // namespace

// Never sets the tick again: a file that turns up later does not bring it back.
void Match_Firmware_Option(const UpdateOptionsPage& options, const std::string& firmwareFile) {
    if (!QFileInfo::exists(QStr(firmwareFile))) options.CB_Firmware->setChecked(false);
}

bool Confirm_Firmware(QWidget* wizard, const UpdateOptionsPage& options, const AppState& st,
                      const std::string& firmwareFile) {
    // The file is looked for again because the user can tick Firmware after Match_Firmware_Option
    // has cleared it.
    if (!options.CB_Firmware->isChecked() || QFileInfo::exists(QStr(firmwareFile))) return true;
    return MessageBox::question(wizard, Tx(st, kTxUpdNoFirmwareFile, {QStr(firmwareFile)}));
}

void Execute_Update(QDialog* wizard, const UpdateOptionsPage& options,
                    platform::ProcessLauncher* launcher, const AppState& st,
                    const std::string& program, const std::string& parameters) {
    // The run line names the program by its file name, the question by its full path.
    const QString path = QStr(program);
    const QString name = QFileInfo(path).fileName();
    showRunLine(wizard, options.L_Run, Tx(st, kTxUpdRunning).arg(name));
    // Returns only when the wait is over, but runs an event loop meanwhile, which lets the text
    // set above be painted.
    platform::LaunchResult r = Start_Program(wizard, launcher, st, program, parameters, 0);
    // Recorded before the outcome is tested, so a failed start is passed on too. The wizard was
    // disabled during the wait, so the boxes still stand as they did at Execute.
    if (auto* changes = wizard->findChild<UpdateChangeLine*>())
        changes->Record_Run(program,
                            {options.CB_Firmware->isChecked(), options.CB_Read_Firm->isChecked(),
                             options.CB_Conf->isChecked(), options.CB_Read_Conf->isChecked()},
                            r);
    if (r.outcome == platform::LaunchResult::Outcome::NotStarted) {
        showRunLine(wizard, options.L_Run, Tx(st, kTxUpdNotStarted).arg(name)); // the box said why
        return;
    }
    showRunLine(wizard, options.L_Run, outcomeText(st, r, name));
    if (MessageBox::question(wizard, outcomeText(st, r, path) + QStringLiteral("\n\n") +
                                         Tx(st, kTxUpdCloseWizard)))
        wizard->accept();
}

} // namespace cf::ui
