#pragma once
// Start_Program as both update wizards run it: refuses while an updater left running earlier is
// still alive, checks that the command line can carry the workspace folders, starts the updater
// through the process launcher and waits for it, and reports an updater that cannot be started.

#include "core/workspace/AppState.h"
#include "platform/ProcessLauncher.h"

#include <string>

class QWidget;

namespace cf::ui {

// `NomeSW` the updater's full path, `Parameter` its parameter string, `tipo` 0 for a normal
// window. An updater left running earlier that is still alive, a missing launcher, a folder the
// string cannot carry or a failed start is shown in an error box; the result says what
// happened (NotStarted for each of these).
//
// The wait runs on a thread of its own while the window of `parent` stays disabled: it repaints,
// but every click and key press made meanwhile is dropped, not kept for afterwards, and its
// close box is refused until the wait is over.
platform::LaunchResult Start_Program(QWidget* parent, platform::ProcessLauncher* launcher,
                                     const AppState& st, const std::string& NomeSW,
                                     const std::string& Parameter, int tipo);

} // namespace cf::ui
