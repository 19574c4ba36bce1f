#pragma once
// What the main window says under its steps 2 to 4 about the active configuration: whether its
// communication settings are saved, how many receive rows it has and how much of the receive
// buffer they take, and when it was last sent to the device and how that ended.

#include "core/workspace/AppState.h"

#include <QString>

namespace cf::ui {

// The state line of step 2, 3 or 4 in the texts of `st`; empty for any other step. Without an
// active configuration step 2 says to create or open one first, steps 3 and 4 say nothing.
QString Step_State_Text(const AppState& st, int step);

} // namespace cf::ui
