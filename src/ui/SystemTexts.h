#pragma once
// The English texts the windows show about the system around the program: the workspace
// folder, the web browser and the updaters' place. Kept together so that they can move into the
// language table as they are.

#include <QString>

namespace cf::ui::SystemTexts {

// At start, when the workspace cannot be created (once per start).
inline QString Workspace_Not_Created(const QString& folder, const QString& reason) {
    return QStringLiteral("The workspace folder \"%1\" cannot be created: %2.\n"
                          "Configurations and settings cannot be saved until it can.")
        .arg(folder, reason);
}

// A link that no browser opened.
inline QString Link_Not_Opened(const QString& url, const QString& reason) {
    return QStringLiteral("No web browser could be started: %2.\n"
                          "Open this address in a web browser yourself:\n%1")
        .arg(url, reason);
}

// Added to the reason when an updater is in none of the folders searched: `workspace` is the
// first of them, where the user can put it; `others` lists the rest (may be empty).
inline QString Updater_Missing(const QString& program, const QString& workspace,
                               const QString& others) {
    QString text = QStringLiteral("put the maker's updater \"%1\" into the folder \"%2\"")
                       .arg(program, workspace);
    if (!others.isEmpty()) text += QStringLiteral(" (it is also looked for in \"%1\")").arg(others);
    return text;
}

} // namespace cf::ui::SystemTexts
