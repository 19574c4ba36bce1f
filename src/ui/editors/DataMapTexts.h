#pragma once
// The words of the data map in the window's language, for the field panel, the data map window
// and the HTML and printed map.

#include "core/catalog/DataMapFormat.h"
#include "core/workspace/AppState.h"

#include <QString>

namespace cf::ui {

DataMapLabels Map_Labels(const AppState& st);

// The units the software options choose for the windows.
UnitSystem Shown_Units(const AppState& st);

// The word for a field's status, and the value a map row shows for field `i`.
QString Kept_Word(const AppState& st, FieldKept k);

} // namespace cf::ui
