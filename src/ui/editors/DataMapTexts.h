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

// A decoded value as the windows show it: the number with its unit, the text, or the word for
// "not available", "error" and "missing"; empty for the states without a value.
QString Field_Value_Text(const AppState& st, const FieldValue& v);
// The same in the units the software options chose for field `f`, with the unit beside it.
QString Field_Value_Text(const AppState& st, const FieldValue& v, const PgnField& f);

} // namespace cf::ui
