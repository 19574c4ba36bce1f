#pragma once
// The texts the update wizards and Update Device show beyond the language table's entries, in
// English, all in this one table. %1, %2, %3 are filled in where the text is shown.

#include <QString>

namespace cf::ui {

enum class UpdateText {
    Running,           // %1 the updater
    EndedWithStatus,   // %1 the updater, %2 its exit status
    EndedBySignal,     // %1 the updater, %2 the signal
    EndedUnknown,      // %1 the updater
    LeftRunning,       // %1 the updater
    CloseWizard,       // asked after a run
    EarlierRunning,    // Execute while an updater left running is alive
    CloseWhileRunning, // closing the configurator meanwhile
    AdapterNamed,      // %1 COM name, %2 the adapter, %3 the link
    AdapterNoPrefix,   // %1 the adapter, %2 the prefix folder
    AdapterFailed,     // %1 the adapter, %2 the folder, %3 the reason
    NoParGen,          // Update Device without ParGen.xml
    NoReceiveRows,     // Update Device with no receive row
};

QString Update_Text(UpdateText t);

} // namespace cf::ui
