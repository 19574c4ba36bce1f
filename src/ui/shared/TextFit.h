#pragma once
// Texts of other languages in windows laid out at fixed positions: a label or check box whose
// caption is wider than its place shows the caption cut with "…" and the whole of it as tooltip;
// a combo box's list opens wide enough for its longest item, and its tooltip names a cut choice.

class QWidget;

namespace cf::ui {

// Applies the above to the labels, check boxes and combo boxes under `parent` that sit at fixed
// positions (their parent has no layout). Call after the captions are set; calling it again
// after a change of language starts from the new captions.
void Fit_Fixed_Texts(QWidget* parent);

} // namespace cf::ui
