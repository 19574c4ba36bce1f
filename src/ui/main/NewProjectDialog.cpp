#include "ui/main/NewProjectDialog.h"

#include "core/workspace/ConfigurationName.h"
#include "core/workspace/Workspace.h"
#include "ui/shared/Keyboard.h"
#include "ui/shared/MessageBox.h"
#include "ui/shared/WindowKit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace cf::ui {

QString Name_Error_Message(const AppState& st, int text, const std::string& name) {
    QString message = Tx(st, text);
    // Name the character that is refused, and what a name may hold.
    if (text == kTextNameInvalid)
        if (const std::optional<NameRefusal> r = Refused_Name(name))
            message += QLatin1Char('\n') + Tx(st, r->text, {QStr(r->what)});
    return message;
}

TFNew_Project::TFNew_Project(AppState& st, QWidget* parent)
    : OkCancelDialog("FNew_Project", st, parent, kDialogFlags) {
    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setObjectName("E_New_Proj");
    Label1->setBuddy(E_New_Proj);
    Build_Button_Strip();
    // Enter in the name field is handled by the field itself, so no button is the default.
    for (QPushButton* b : {Btn_OK, Btn_Cancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    Lay_Out({E_New_Proj});

    connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    // E_New_ProjKeyPress: Enter acts as OK.
    connect(E_New_Proj, &QLineEdit::returnPressed, this, &TFNew_Project::Btn_OKClick);
    FormCreate();
    Install_Keyboard(this);
}

// The title panel shows the software code already.
void TFNew_Project::FormCreate() {
    setFixedSize(331, 162);
    Follow_Language_Texts();
}

void TFNew_Project::Set_Lang() {
    Set_Dialog_Texts({kTxNewTitle, kTxNewDescription, kTxNewNameLabel, kTxNewOk, kTxNewCancel});
}

void TFNew_Project::FormShow() {
    E_New_Proj->clear();
    E_New_Proj->setFocus();
}

void TFNew_Project::Btn_OKClick() {
    const std::string name = E_New_Proj->text().toStdString();
    if (auto err = Create_Configuration(st_, name)) {
        MessageBox::error(this, Name_Error_Message(st_, *err, name));
        return;
    }
    accept();
}

} // namespace cf::ui
