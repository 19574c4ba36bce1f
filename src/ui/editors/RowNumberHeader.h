#pragma once
// Row numbers that stay in sight while a grid scrolls sideways: the model's column 0 (the row
// numbers) is shown as the view's vertical header, with the column's title in the corner above
// it, at the column's width; the column itself is hidden.

class QTableView;

namespace cf::ui {

void Show_Row_Numbers_In_Header(QTableView* view, int width);

} // namespace cf::ui
