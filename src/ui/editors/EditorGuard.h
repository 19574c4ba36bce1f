#pragma once
// What both configuration editors ask before they lose or overwrite something.

#include "core/editors/FileFingerprint.h"
#include "core/workspace/AppState.h"

#include <string>

class QWidget;

namespace cf::ui {

// Closing without saving (Cancel, Escape, the title bar): after a change, text 128 asks first.
// True when the dialog may close.
bool Confirm_Discard(QWidget* parent, const AppState& st, bool changed);

// OK: when the file changed on disk since `shown` was taken, asks before writing over it. True
// when the file may be written.
bool Confirm_Overwrite(QWidget* parent, const AppState& st, const std::string& path,
                       const FileFingerprint& shown);

} // namespace cf::ui
