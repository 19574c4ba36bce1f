#include "ui/shared/TitledDialog.h"

#include "ui/shared/LanguageSwitch.h"
#include "ui/shared/TitlePanel.h"
#include "ui/shared/WindowKit.h"

#include <QLabel>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>

namespace cf::ui {

TitledDialog::TitledDialog(const char* name, AppState& st, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), st_(st) {
    setObjectName(name);
    P_Title = new TitlePanel(st_, this);
}

void TitledDialog::Follow_Language_Texts() {
    Set_Lang();
    Follow_Language(this, [this] { Set_Lang(); });
}

void TitledDialog::Set_Titles(int caption, int description) {
    setWindowTitle(Tx(st_, caption));
    P_Title->L_SW_Desc->setText(Tx(st_, description));
}

void TitledDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    FormShow();
    Keep_On_Screen(this);
}

void Keep_On_Screen(QWidget* window) {
    // Qt centres a dialog on its parent before it is shown; one that grows as it is filled
    // (FormShow) can then stand out of the screen, and a desktop without a window manager (or
    // Windows) leaves it there, its buttons out of reach.
    const QScreen* screen = window->screen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    QPoint to = frame.topLeft();
    if (frame.right() > room.right()) to.setX(room.right() - frame.width() + 1);
    if (frame.bottom() > room.bottom()) to.setY(room.bottom() - frame.height() + 1);
    to.setX(std::max(to.x(), room.left()));
    to.setY(std::max(to.y(), room.top()));
    if (to != frame.topLeft()) window->move(window->pos() + (to - frame.topLeft()));
}

} // namespace cf::ui
