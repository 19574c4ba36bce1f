/*
 * Builds the start path for a save dialog, runs the dialog and completes the name chosen.
 * Proposed_Save_Path joins a folder and a name into one path, which Ask_Save_File takes apart
 * again for the dialog. The remembered folder is shared state: Ask_Save_File does not set it, so a
 * caller passes the saved path to Remember_Save_Folder for the next proposal to start there.
 */
#include "ui/shared/FileDialogs.h"

#include "ui/shared/WindowKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace cf::ui {

namespace {

QString& lastSaveFolder() {
    static QString folder; // for this run only
    return folder;
}

// The extensions a filter names: "HTML (*.html *.htm)" gives ".html", ".htm"; none for "*".
QStringList filterExtensions(const QString& filter) {
    QStringList out;
    // Letters or digits must follow the dot, so "*.*" gives no extension, just as "*" does.
    static const QRegularExpression pattern(QStringLiteral("\\*(\\.[A-Za-z0-9]+)"));
    for (auto m = pattern.globalMatch(filter); m.hasNext();)
        out << m.next().captured(1);
    return out;
}

} // namespace

QString Save_Start_Folder(const AppState& st) {
    // The folder may have been removed since the last save, so it is tested again on each call.
    if (!lastSaveFolder().isEmpty() && QFileInfo(lastSaveFolder()).isDir()) return lastSaveFolder();
    if (!st.ProjectDir.empty() && QFileInfo(QStr(st.ProjectDir)).isDir())
        return QStr(st.ProjectDir);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

void Remember_Save_Folder(const QString& path) {
    // Keeps the part before the last slash, so `path` must name the file, not its folder.
    lastSaveFolder() = QFileInfo(path).absolutePath();
}

QString Proposed_Save_Path(const AppState& st, int what, int bare, const QString& filter) {
    QString name = st.ProjectName.empty() ? Tx(st, bare) : Tx(st, what, {QStr(st.ProjectName)});
    name.replace(QLatin1Char('/'), QLatin1Char('-')); // a name, never a path
    // Only the first filter counts: "CSV (*.csv);;HTML (*.html)" proposes ".csv".
    const QStringList extensions = filterExtensions(filter.section(QStringLiteral(";;"), 0, 0));
    if (!extensions.isEmpty()) name += extensions.first();
    return QDir(Save_Start_Folder(st)).filePath(name);
}

QString With_Filter_Extension(const QString& path, const QString& filter) {
    const QStringList extensions = filterExtensions(filter);
    if (path.isEmpty() || extensions.isEmpty()) return path;
    const QString name = QFileInfo(path).fileName();
    // With "HTML (*.html *.htm)", "map.HTM" stays as it is, while "map.v2" becomes "map.v2.html".
    for (const QString& e : extensions)
        if (name.endsWith(e, Qt::CaseInsensitive)) return path;
    return path + extensions.first();
}

QString Ask_Save_File(QWidget* parent, const QString& title, const QString& start,
                      const QString& filter) {
    QFileDialog dialog(parent, title, QFileInfo(start).absolutePath(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(QFileInfo(start).fileName());
    // The dialog adds the chosen filter's extension itself, so that it asks before replacing
    // the file of that name (saving as HTML never replaces the CSV of the same name).
    auto suffix = [&dialog](const QString& chosen) {
        const QStringList extensions = filterExtensions(chosen);
        // Qt takes the suffix without its dot, ".csv" as "csv"; an empty one clears the suffix of
        // the filter chosen before.
        dialog.setDefaultSuffix(extensions.isEmpty() ? QString() : extensions.first().mid(1));
    };
    // filterSelected reports only later choices, so the first filter's suffix is set here.
    suffix(filter.section(QStringLiteral(";;"), 0, 0));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return With_Filter_Extension(dialog.selectedFiles().first(), dialog.selectedNameFilter());
}

QString Sample_Logs_Folder() {
    // From /usr/bin the second candidate resolves to /usr/share/doc/cf40718/examples.
    const QDir program(QCoreApplication::applicationDirPath());
    for (const QString& candidate :
         {program.filePath(QStringLiteral("examples")),
          program.filePath(QStringLiteral("../share/doc/cf40718/examples"))})
        if (QFileInfo(candidate).isDir()) return QDir::cleanPath(candidate);
    return {};
}

} // namespace cf::ui
