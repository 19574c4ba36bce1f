/*
 * Provides the frame that the update wizards share: a stack of two pages, the row of buttons, and
 * the steps from Execute to the reported outcome. A derived constructor fills P_Page1 and then
 * calls Finish_Wizard, which adds the options page and the buttons and connects the two handlers
 * it is given. Show_Page decides which buttons can be seen, while Fit_Size fixes the window size
 * for both pages. On Execute the derived class asks Firmware_Confirmed first and then calls
 * Run_Updater, which starts the program, records the run and offers to close the wizard.
 */
#include "ui/update/UpdateWizard.h"

#include <algorithm>

#include "ui/shared/Icons.h"
#include "ui/shared/Keyboard.h"
#include "ui/shared/MessageBox.h"
#include "ui/shared/TitlePanel.h"
#include "ui/shared/WindowKit.h"
#include "ui/update/UpdateChangeLine.h"
#include "ui/update/UpdaterStart.h"

#include "platform/ProcessLauncher.h"

#include <QCheckBox>
#include <QDir>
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

// Each option starts ticked, so a full update with both read-backs is what runs unless the user
// clears something.
QCheckBox* checkBox(QWidget* parent, const char* name) {
    auto* c = new QCheckBox(parent);
    c->setObjectName(name);
    c->setChecked(true);
    return c;
}

// Page 2: the four options, each read-back box indented under its write box, and the run line.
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
    // Two indent columns make the steps: the write boxes start in column 1, the read-back boxes in
    // column 2, and the label and the two message lines span all three.
    options->setColumnMinimumWidth(0, kWizardIndent);
    options->setColumnMinimumWidth(1, kWizardIndent);
    options->addWidget(p.L_Options, 0, 0, 1, 3);
    options->addWidget(p.CB_Firmware, 1, 1, 1, 2);
    options->addWidget(p.CB_Read_Firm, 2, 2);
    options->addWidget(p.CB_Conf, 3, 1, 1, 2);
    options->addWidget(p.CB_Read_Conf, 4, 2);
    p.L_Firmware_Missing = Make_Label(p.page, "L_Firmware_Missing");
    p.L_Firmware_Missing->setWordWrap(true);
    // The text holds a file name and a folder, which must not be taken for rich text if they
    // contain markup characters.
    p.L_Firmware_Missing->setTextFormat(Qt::PlainText);
    p.L_Firmware_Missing->setStyleSheet(QStringLiteral("color: #b00000;"));
    p.L_Firmware_Missing->hide();
    options->addWidget(p.L_Firmware_Missing, 5, 0, 1, 3);
    p.L_Run = Make_Label(p.page, "L_Run");
    p.L_Run->setWordWrap(true);
    p.L_Run->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    options->addWidget(p.L_Run, 6, 0, 1, 3);
    options->setRowStretch(6, 1); // the run line takes the room below the options
    options->setColumnStretch(2, 1);
    return p;
}

// Update stands alone at the left, with the stretch keeping it apart from Back, Cancel and Next at
// the right. The change line sits between the pages and the buttons, outside the stack, so
// Show_Page has to hide it itself on page 2.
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
        // An auto-default button would become the default as soon as it has the focus; with this
        // off, Show_Page alone settles what Enter does.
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
    layout->addWidget(pages, 1);
    b.P_Changes = new UpdateChangeLine(dialog);
    layout->addWidget(b.P_Changes);
    layout->addWidget(b.P_Button);
    return b;
}

// The tests run from the most to the least certain result. Exit code 0 gives the status text; code
// -1 with signal 9 gives the signal text; code -1 with signal 0 gives the unknown text. NotStarted
// has no text of its own here, so Run_Updater handles it before calling.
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
    // The layout has to be brought up to date first, or the width and height read below would be
    // those from before the new text.
    if (wizard->layout()) wizard->layout()->activate();
    const int missing = line->heightForWidth(line->width()) - line->height();
    if (missing > 0) {
        wizard->setFixedHeight(wizard->height() + missing);
        if (wizard->layout()) wizard->layout()->activate();
    }
}

} // namespace

// Creates only what a derived constructor needs to fill page 1. The options and buttons do not
// exist until Finish_Wizard, so nothing that touches them may be called before it.
UpdateWizard::UpdateWizard(const char* name, AppState& st, const Services& services,
                           QWidget* parent)
    : TitledDialog(name, st, parent, kDialogFlags), services_(services) {
    Pages = new QStackedWidget(this);
    P_Page1 = new QWidget(Pages);
    P_Page1->setObjectName("P_Page1");
}

// Called at the end of the derived constructor, when virtual calls already reach the derived
// class; from the base constructor they would not.
void UpdateWizard::Finish_Wizard(std::function<void()> next, std::function<void()> execute) {
    options_ = Build_Options_Page(Pages);
    // The order counts: page 1 gets index 0 and the options index 1, which Show_Page relies on
    // when it subtracts 1.
    Pages->addWidget(P_Page1);
    Pages->addWidget(options_.page);
    buttons_ = Build_Layout(this, P_Title, Pages);
    connect(buttons_.Btn_Back, &QPushButton::clicked, this, [this] { Show_Page(1); });
    connect(buttons_.Btn_Next, &QPushButton::clicked, this, std::move(next));
    connect(buttons_.Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons_.Btn_Update, &QPushButton::clicked, this, std::move(execute));
    // Comes after the building because Show_Page uses the pages and the buttons.
    FormCreate();
    Install_Keyboard(this);
}

// The title panel shows the software code already.
void UpdateWizard::FormCreate() {
    Follow_Language_Texts();
    Show_Page(1);
}

// Looks each text up through st_, so it can be called again after a change of language. Back has
// the same caption in every wizard and is not part of `texts`; the change line takes its wording
// from its report instead.
void UpdateWizard::Set_Wizard_Texts(const UpdateWizardTexts& texts) {
    Set_Titles(texts.title, texts.description);
    options_.L_Options->setText(Tx(st_, texts.options.options));
    options_.CB_Firmware->setText(Tx(st_, texts.options.firmware));
    options_.CB_Read_Firm->setText(Tx(st_, texts.options.readFirmware));
    options_.CB_Conf->setText(Tx(st_, texts.options.configuration));
    options_.CB_Read_Conf->setText(Tx(st_, texts.options.readConfiguration));
    buttons_.Btn_Cancel->setText(Tx(st_, texts.cancel));
    buttons_.Btn_Next->setText(Tx(st_, texts.next));
    buttons_.Btn_Back->setText(Tx(st_, kTxUpdBack));
    buttons_.Btn_Update->setText(Tx(st_, texts.execute));
}

void UpdateWizard::Fit_Size() {
    // Wide enough for the buttons of every page, not only those of the page shown now: a hidden
    // button adds nothing to the size hint, and a fixed size would squeeze it later.
    QLayout* row = buttons_.P_Button->layout();
    // Adds up margins and buttons by hand. With margins of 16 and 10, four buttons of 90 and a
    // spacing of 6 this gives 26 + 4 * 96 = 410, to which the dialog's own margins are added.
    int buttonsWidth = row->contentsMargins().left() + row->contentsMargins().right();
    for (QPushButton* b :
         {buttons_.Btn_Update, buttons_.Btn_Back, buttons_.Btn_Cancel, buttons_.Btn_Next})
        buttonsWidth += std::max(b->sizeHint().width(), b->minimumWidth()) + row->spacing();
    if (layout())
        buttonsWidth += layout()->contentsMargins().left() + layout()->contentsMargins().right();
    // expandedTo takes the larger value in each direction, so the result is at least 350 by 233,
    // never below the size hint, and the 0 lets the button width leave the height alone.
    setFixedSize(QSize(350, 233).expandedTo(sizeHint()).expandedTo(QSize(buttonsWidth, 0)));
}

UpdateOptions UpdateWizard::Options() const {
    // The values are given by position, so their order must match the members of UpdateOptions.
    return {options_.CB_Firmware->isChecked(), options_.CB_Read_Firm->isChecked(),
            options_.CB_Conf->isChecked(), options_.CB_Read_Conf->isChecked()};
}

// Pages are numbered from 1. Next belongs to page 1, Back and Update to page 2, and Cancel stays
// visible on both.
void UpdateWizard::Show_Page(int page) {
    Pages->setCurrentIndex(page - 1);
    buttons_.Btn_Next->setVisible(page == 1);
    buttons_.Btn_Back->setVisible(page == 2);
    buttons_.Btn_Update->setVisible(page == 2);
    if (buttons_.P_Changes) buttons_.P_Changes->setVisible(page == 1);
    buttons_.Btn_Next->setDefault(page == 1);
    buttons_.Btn_Update->setDefault(false); // writing the device is never the default
    if (page == 2) {
        // Coming back to the options removes the outcome of an earlier run.
        options_.L_Run->clear();
        options_.CB_Firmware->setFocus(Qt::OtherFocusReason);
    }
}

void UpdateWizard::Show_First_Page(const std::string& firmwareFile) {
    Show_Page(1);
    // A missing firmware file is said on the options page, before Execute: which one, and the
    // folder it belongs in.
    const QFileInfo file(QStr(firmwareFile));
    const bool missing = !file.exists();
    // The box is only cleared here, never ticked, so a choice made in an earlier showing otherwise
    // stays as it was.
    if (missing) options_.CB_Firmware->setChecked(false);
    options_.L_Firmware_Missing->setText(
        missing ? Tx(st_, kTxUpdFirmwareMissing,
                     {file.fileName(), QDir::toNativeSeparators(file.absolutePath())})
                : QString());
    options_.L_Firmware_Missing->setVisible(missing);
    // Measured after the warning is shown or hidden, since a hidden label takes no room in the
    // size hint.
    Fit_Size();
}

bool UpdateWizard::Firmware_Confirmed(const std::string& firmwareFile) {
    // Nothing to ask when the firmware is not to be written or its file is there. The disk is
    // looked at again because the file may have come or gone since Show_First_Page; otherwise the
    // user's answer decides.
    if (!options_.CB_Firmware->isChecked() || QFileInfo::exists(QStr(firmwareFile))) return true;
    return MessageBox::question(this, Tx(st_, kTxUpdNoFirmwareFile, {QStr(firmwareFile)}));
}

void UpdateWizard::Run_Updater(const std::string& program, const std::string& parameters) {
    // The run line names the program by its file name, the question by its full path.
    const QString path = QStr(program);
    const QString name = QFileInfo(path).fileName();
    showRunLine(this, options_.L_Run, Tx(st_, kTxUpdRunning).arg(name));
    platform::LaunchResult r = Start_Program(this, services_.launcher, st_, program, parameters, 0);
    // Recorded before the outcome is examined, so a program that did not start is noted as well.
    if (buttons_.P_Changes) buttons_.P_Changes->Record_Run(program, Options(), r);
    if (r.outcome == platform::LaunchResult::Outcome::NotStarted) {
        showRunLine(this, options_.L_Run, Tx(st_, kTxUpdNotStarted).arg(name)); // the box said why
        return;
    }
    showRunLine(this, options_.L_Run, outcomeText(st_, r, name));
    // Asked after a failed exit status or a program still running too, with the outcome in the
    // question. Yes closes the wizard as accepted; otherwise it stays on the options with the
    // outcome in the run line.
    if (MessageBox::question(this, outcomeText(st_, r, path) + QStringLiteral("\n\n") +
                                       Tx(st_, kTxUpdCloseWizard)))
        accept();
}

} // namespace cf::ui
