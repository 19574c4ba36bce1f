#include "ui/UpdaterStart.h"

#include "core/update/UpdaterCommand.h"
#include "core/workspace/FileIo.h"
#include "ui/MessageBox.h"
#include "ui/SystemTexts.h"

#include <QApplication>
#include <QCursor>

namespace cf::ui {

namespace {
void reportNotStarted(QWidget* parent, const std::string& program, const std::string& reason) {
    MessageBox::error(parent,
                      QStringLiteral("Cannot start the updater \"%1\": %2")
                          .arg(QString::fromStdString(program), QString::fromStdString(reason)));
}
// Where to put a missing updater, and where else it was looked for.
std::string Updater_Missing_Reason(const AppState& st, const std::string& program) {
    std::vector<std::string> folders = Updater_Folders(st);
    QStringList others;
    for (size_t i = 1; i < folders.size(); ++i)
        others << QString::fromStdString(folders[i]);
    const std::string name = program.substr(program.rfind('/') + 1);
    return SystemTexts::Updater_Missing(QString::fromStdString(name),
                                        QString::fromStdString(folders.front()),
                                        others.join(QStringLiteral("\", \"")))
        .toStdString();
}
} // namespace

platform::LaunchResult Start_Program(QWidget* parent, platform::ProcessLauncher* launcher,
                                     const AppState& st, const std::string& NomeSW,
                                     const std::string& Parameter, int tipo) {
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
        result = launcher->Start_Program(NomeSW, Parameter, tipo);
        QApplication::restoreOverrideCursor();
    }
    if (result.outcome == platform::LaunchResult::Outcome::NotStarted && !File_Exists(NomeSW))
        result.reason += "; " + Updater_Missing_Reason(st, NomeSW);
    if (result.outcome == platform::LaunchResult::Outcome::NotStarted)
        reportNotStarted(parent, NomeSW, result.reason);
    return result;
}

} // namespace cf::ui
