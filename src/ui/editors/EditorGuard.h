#pragma once
// What both configuration editors ask before they lose or overwrite something.

#include "core/editors/FileFingerprint.h"
#include "core/workspace/AppState.h"

#include <functional>
#include <string>

class QWidget;

namespace cf::ui {

// Closing without saving (Cancel, Escape, the title bar): after a change, kTxExitWithoutSaving asks
// first. True when the dialog may close.
bool Confirm_Discard(QWidget* parent, const AppState& st, bool changed);

// OK's write of `path` with `write`: compared with `shown` and written under one hold of the
// configuration's lock (Write_If_Unchanged). When the file changed on disk, the lock is let go
// and the user is asked before writing over it; after Yes the file is compared again with what
// was asked about, so a writer that ends during the question is asked about too. True when the
// file was written; false after No or an error (shown here).
bool Write_Asking_Overwrite(QWidget* parent, const AppState& st, const std::string& path,
                            const FileFingerprint& shown, const std::function<FileStatus()>& write);

} // namespace cf::ui
