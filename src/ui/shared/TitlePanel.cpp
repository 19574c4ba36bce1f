#include "ui/shared/TitlePanel.h"

#include "ui/shared/WindowKit.h"

#include <QLabel>
#include <QVBoxLayout>

namespace cf::ui {

namespace {

// Bold type in `colour`; a point size of 0 keeps the label's size.
void Style_Label(QLabel* label, int pointSize, QColor colour) {
    QFont f = label->font();
    if (pointSize) f.setPointSize(pointSize);
    f.setBold(true);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

void Style_Code_Label(QLabel* label, int pointSize) {
    Style_Label(label, pointSize, QColor(0x80, 0x80, 0x80));
}

TitlePanel::TitlePanel(const AppState& st, QWidget* parent)
    : QFrame(parent), L_SW_Code(new QLabel(QStr(st.SoftwareCode), this)),
      L_SW_Desc(new QLabel(this)) {
    setObjectName("P_Title");
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette bg = palette();
    bg.setColor(QPalette::Window, palette().color(QPalette::Base));
    setPalette(bg);

    L_SW_Code->setObjectName("L_SW_Code");
    Style_Code_Label(L_SW_Code, 16);
    L_SW_Desc->setObjectName("L_SW_Desc");
    Style_Label(L_SW_Desc, 0, QColor(0x60, 0x60, 0x60));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 4, 10, 6);
    layout->setSpacing(0);
    layout->addWidget(L_SW_Code);
    layout->addWidget(L_SW_Desc);
}

} // namespace cf::ui
