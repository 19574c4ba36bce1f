/*
 * Builds a framed strip with two bold labels stacked in it, the code above the description. The
 * description starts empty and is filled in by the owning dialog.
 */
#include "ui/shared/TitlePanel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace cf::ui {

// Works on copies of the label's font and palette, so the font family and the other colours are
// kept.
void Style_Code_Label(QLabel* label, int pointSize) {
    QFont f = label->font();
    f.setPointSize(pointSize);
    f.setBold(true);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    label->setPalette(p);
}

TitlePanel::TitlePanel(const QString& softwareCode, QWidget* parent)
    : QFrame(parent), L_SW_Code(new QLabel(softwareCode, this)), L_SW_Desc(new QLabel(this)) {
    setObjectName("P_Title");
    setFrameShape(QFrame::StyledPanel);
    // A child widget does not paint its own Window colour unless this is on; the colour set below
    // would not show.
    setAutoFillBackground(true);
    QPalette bg = palette();
    bg.setColor(QPalette::Window, palette().color(QPalette::Base));
    setPalette(bg);

    L_SW_Code->setObjectName("L_SW_Code");
    Style_Code_Label(L_SW_Code, 16);
    L_SW_Desc->setObjectName("L_SW_Desc");
    QFont f = L_SW_Desc->font();
    f.setBold(true);
    L_SW_Desc->setFont(f);
    QPalette p = L_SW_Desc->palette();
    p.setColor(QPalette::WindowText, QColor(0x60, 0x60, 0x60));
    L_SW_Desc->setPalette(p);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 4, 10, 6);
    layout->setSpacing(0);
    layout->addWidget(L_SW_Code);
    layout->addWidget(L_SW_Desc);
}

} // namespace cf::ui
