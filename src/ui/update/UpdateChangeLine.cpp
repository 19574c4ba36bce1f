/*
 * Shows a summary of what an update changes, opens the full list on request and passes the outcome
 * of an updater run on to the history. All of it works from report_, the copy that Set_Report
 * takes: the label and button are refreshed there, Show_Details reads its captions and lines from
 * it, and Record_Run finds the project directory and entry in it. A new report therefore has to be
 * set before the run it belongs to is recorded.
 */
#include "ui/update/UpdateChangeLine.h"
#include "ui/shared/WindowKit.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace cf::ui {

UpdateChangeLine::UpdateChangeLine(QWidget* parent) : QWidget(parent) {
    setObjectName("P_Changes");
    L_Changes = Make_Label(this, "L_Changes");
    L_Changes->setWordWrap(true);
    // Room for the longest summary from the start, so the wizard's fixed size holds it.
    L_Changes->setMinimumHeight(3 * L_Changes->fontMetrics().lineSpacing());
    L_Changes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Btn_Details = new QPushButton(this);
    Btn_Details->setObjectName("Btn_Details");
    Btn_Details->setAutoDefault(false);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 10, 0);
    row->addWidget(L_Changes, 1);
    row->addWidget(Btn_Details, 0, Qt::AlignTop);
    connect(Btn_Details, &QPushButton::clicked, this, &UpdateChangeLine::Show_Details);
    // An empty report gives the starting state: no summary, and the button hidden until a report
    // brings lines to list.
    Set_Report({});
}

void UpdateChangeLine::Set_Report(const UpdateReport& report) {
    report_ = report;
    Btn_Details->setText(QStr(report_.texts.detailsButton));
    L_Changes->setText(
        report_.changes.summary.empty()
            ? QString()
            : QStr(history::Fill_Text(report_.texts.changesLabel, {report_.changes.summary})));
    // This follows the lines, not the summary, so Show_Details is not offered for an empty list.
    Btn_Details->setVisible(!report_.changes.lines.empty());
}

// The dialog lives on the stack and exec() blocks until it is closed; the widgets parented to it
// are destroyed with it on return.
void UpdateChangeLine::Show_Details() {
    QDialog dialog(this);
    dialog.setObjectName("FUpdateChanges");
    dialog.setWindowTitle(QStr(report_.texts.detailsTitle));
    auto* intro = new QLabel(QStr(report_.texts.detailsIntro), &dialog);
    intro->setWordWrap(true);
    auto* list = new QListWidget(&dialog);
    list->setObjectName("LB_Changes");
    for (const std::string& line : report_.changes.lines)
        list->addItem(QStr(line));
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* close =
        buttons->addButton(QStr(report_.texts.closeButton), QDialogButtonBox::AcceptRole);
    close->setObjectName("Btn_Close");
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(intro);
    layout->addWidget(list, 1);
    layout->addWidget(buttons);
    dialog.resize(560, 320);
    dialog.exec();
}

void UpdateChangeLine::Record_Run(const std::string& updaterPath, const UpdateOptions& options,
                                  const platform::LaunchResult& result) const {
    if (report_.entry.empty()) return;
    using Outcome = platform::LaunchResult::Outcome;
    std::string text;
    std::optional<int> status;
    switch (result.outcome) {
    case Outcome::NotStarted:
        text = "not started: " + result.reason;
        break;
    case Outcome::StillRunning:
        text = "still running when the wait ended";
        break;
    case Outcome::Ended:
        // Only a run that ended with a code of 0 or more has a status. Code 3 gives the text "exit
        // status 3" and status 3; code -1 gives "ended without an exit status" and leaves status
        // empty, as the other two outcomes do.
        if (result.exitCode >= 0) status = result.exitCode;
        text = status ? "exit status " + std::to_string(*status) : "ended without an exit status";
        break;
    }
    // A record that cannot be written was reported when the images were written; the update
    // has run either way.
    (void)history::Record_Update(
        report_.projectDir, report_.entry,
        history::Updater_Run(updaterPath, Option_Tokens(options), text, status));
}

} // namespace cf::ui
