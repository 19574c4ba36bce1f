#pragma once
// The file dialogs of the windows, one behaviour for all of them. A save dialog proposes a name
// made from the configuration ("Boat1 – data map.csv"), starts in the folder the last save of
// this run went to, else in the configuration's folder, else in the user's documents, and the
// name chosen gets the extension of the chosen filter when it has none of it. The bus log
// import starts, the first time, where the sample logs shipped with the program are.

#include "core/workspace/AppState.h"

#include <QString>

class QWidget;

namespace cf::ui {

// Where a save dialog starts: the folder of the last save of this run, else the active
// configuration's folder, else the user's documents (else the home folder).
QString Save_Start_Folder(const AppState& st);
// The folder a save went to, for the next save dialog.
void Remember_Save_Folder(const QString& path);

// The file name proposed for `what` (a text of the table with "%1" for the configuration's
// name, and `bare` for no configuration), with the first extension of `filter`: the full path in
// Save_Start_Folder.
QString Proposed_Save_Path(const AppState& st, int what, int bare, const QString& filter);

// `path` with the first extension of `filter` ("CSV (*.csv)" gives ".csv") added when its name
// ends in none of the filter's extensions; as it is for a filter of all files.
QString With_Filter_Extension(const QString& path, const QString& filter);

// The save dialog: `start` proposed, `filter` one or more filters separated by ";;". The path
// chosen with its extension (With_Filter_Extension of the filter chosen), or an empty text.
QString Ask_Save_File(QWidget* parent, const QString& title, const QString& start,
                      const QString& filter);

// The folder of the sample bus logs shipped with the program (examples beside it, or its
// package's documentation folder), or an empty text when there is none.
QString Sample_Logs_Folder();

} // namespace cf::ui
