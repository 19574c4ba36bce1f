#pragma once
// Start_Program as both update wizards run it: checks that the command line can carry the
// workspace folders, starts the updater through the process launcher and waits for it (the
// window takes no input meanwhile), and reports an updater that cannot be started.

#include "core/workspace/AppState.h"
#include "platform/ProcessLauncher.h"

#include <string>

class QWidget;

namespace cf::ui {

// `NomeSW` the updater's full path, `Parameter` its parameter string, `tipo` 0 for a normal
// window. A missing launcher, a folder the string cannot carry or a failed start is shown in an
// error box naming the program and the reason; the result says what happened.
platform::LaunchResult Start_Program(QWidget* parent, platform::ProcessLauncher* launcher,
                                     const AppState& st, const std::string& NomeSW,
                                     const std::string& Parameter, int tipo);

} // namespace cf::ui
