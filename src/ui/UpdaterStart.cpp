/*
 * Runs an updater for a wizard and returns how that went. The folder and the launcher are checked
 * first, and a refusal by either check ends in the same error box as a start that fails.
 */
#include "ui/UpdaterStart.h"

#include "core/update/UpdaterCommand.h"
#include "ui/MessageBox.h"
#include "ui/UiTexts.h"

#include <QApplication>
#include <QCursor>

namespace cf::ui {

namespace {
void reportNotStarted(QWidget* parent, const AppState& st, const std::string& program,
                      const std::string& reason) {
    MessageBox::error(parent, Tx(st, kTxUpdaterNotStarted,
                                 {QString::fromStdString(program), QString::fromStdString(reason)}));
}
} // namespace

platform::LaunchResult Start_Program(QWidget* parent, platform::ProcessLauncher* launcher,
                                     const AppState& st, const std::string& NomeSW,
                                     const std::string& Parameter, int tipo) {
    // The two refusals below set only the reason, so they rely on a new LaunchResult counting as
    // NotStarted.
    platform::LaunchResult result;
    std::string folder = Unquotable_Folder(st);
    if (!folder.empty()) {
        result.reason = "the folder \"" + folder +
                        "\" contains a double quote, which its command line cannot carry";
    } else if (!launcher) {
        result.reason = "no program launcher is available";
    } else {
        // The wait blocks the window for as long as the updater runs (at most the bound).
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        // Qt stacks override cursors, so an early return added between set and restore would leave
        // the wait cursor on.
        result = launcher->Start_Program(NomeSW, Parameter, tipo);
        QApplication::restoreOverrideCursor();
    }
    if (result.outcome == platform::LaunchResult::Outcome::NotStarted)
        reportNotStarted(parent, st, NomeSW, result.reason);
    return result;
}

} // namespace cf::ui
