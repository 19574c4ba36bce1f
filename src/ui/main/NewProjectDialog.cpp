#include "ui/main/NewProjectDialog.h"

#include "core/workspace/Workspace.h"
#include "ui/shared/Icons.h"
#include "ui/shared/Keyboard.h"
#include "ui/shared/LanguageSwitch.h"
#include "ui/shared/MessageBox.h"
#include "ui/shared/TitlePanel.h"
#include "ui/shared/WindowKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace cf::ui {

TFNew_Project::TFNew_Project(AppState& st, QWidget* parent)
    : QDialog(parent, kDialogFlags), st_(st) {
    setObjectName("FNew_Project");
    P_Title = new TitlePanel(st_, this);
    Label1 = Make_Label(this, "Label1");
    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setObjectName("E_New_Proj");
    Label1->setBuddy(E_New_Proj);

    auto* P_Button = new QFrame(this);
    P_Button->setObjectName("P_Button");
    Btn_OK = new QPushButton(Glyph_Icon(Glyph::Ok), QString(), P_Button);
    Btn_OK->setObjectName("Btn_OK");
    Btn_Cancel = new QPushButton(Glyph_Icon(Glyph::Cancel), QString(), P_Button);
    Btn_Cancel->setObjectName("Btn_Cancel");
    // Enter in the name field is handled by the field itself, so no button is the default.
    for (QPushButton* b : {Btn_OK, Btn_Cancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setMinimumWidth(90);
    }
    auto* buttons = new QHBoxLayout(P_Button);
    buttons->setContentsMargins(10, 6, 10, 8);
    buttons->addStretch();
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);

    QVBoxLayout* layout = Titled_Column(this, P_Title);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 0);
    body->addWidget(Label1);
    body->addWidget(E_New_Proj);
    layout->addLayout(body);
    layout->addStretch();
    layout->addWidget(P_Button);

    connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // E_New_ProjKeyPress: Enter acts as OK.
    connect(E_New_Proj, &QLineEdit::returnPressed, this, &TFNew_Project::Btn_OKClick);
    FormCreate();
    Install_Keyboard(this);
}

// The title panel shows the software code already.
void TFNew_Project::FormCreate() {
    setFixedSize(331, 162);
    Set_Lang();
    Follow_Language(this, [this] { Set_Lang(); });
}

void TFNew_Project::Set_Lang() {
    setWindowTitle(Tx(st_, kTxNewTitle));
    P_Title->L_SW_Desc->setText(Tx(st_, kTxNewDescription));
    Label1->setText(Tx(st_, kTxNewNameLabel));
    Btn_OK->setText(Tx(st_, kTxNewOk));
    Btn_Cancel->setText(Tx(st_, kTxNewCancel));
}

void TFNew_Project::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TFNew_Project::FormShow() {
    E_New_Proj->clear();
    E_New_Proj->setFocus();
}

void TFNew_Project::Btn_OKClick() {
    const std::string name = E_New_Proj->text().toStdString();
    if (auto err = Create_Configuration(st_, name)) {
        QString message = Tx(st_, *err);
        // Name the character that is refused, and what a name may hold.
        if (const std::optional<char> c = Refused_Name_Character(name);
            c && *err == kTextNameInvalid)
            message += QLatin1Char('\n') + Tx(st_, kTxNameRefusedChar, {QString(QLatin1Char(*c))});
        MessageBox::error(this, message);
        return;
    }
    accept();
}

} // namespace cf::ui
