#pragma once
// The title strip across the top of a dialog: the software code in large grey type and the
// dialog's description under it.

#include "core/workspace/AppState.h"

#include <QFrame>

class QLabel;

namespace cf::ui {

class TitlePanel : public QFrame {
public:
    // Named P_Title, with the labels L_SW_Code (showing the software code of `st`) and L_SW_Desc.
    TitlePanel(const AppState& st, QWidget* parent);

    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
};

// Applies the large grey type of the software code.
void Style_Code_Label(QLabel* label, int pointSize);

} // namespace cf::ui
