#include "ui/shared/TitledDialog.h"

#include "ui/shared/LanguageSwitch.h"
#include "ui/shared/TitlePanel.h"
#include "ui/shared/WindowKit.h"

#include <QLabel>
#include <QShowEvent>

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
    if (!event->spontaneous()) FormShow();
}

} // namespace cf::ui
