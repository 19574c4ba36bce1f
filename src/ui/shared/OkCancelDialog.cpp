#include "ui/shared/OkCancelDialog.h"

#include "ui/shared/Icons.h"
#include "ui/shared/TitlePanel.h"
#include "ui/shared/WindowKit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace cf::ui {

OkCancelDialog::OkCancelDialog(const char* name, AppState& st, QWidget* parent,
                               Qt::WindowFlags flags)
    : TitledDialog(name, st, parent, flags), Label1(Make_Label(this, "Label1")) {}

void OkCancelDialog::Build_Button_Strip(
    const std::function<std::vector<QPushButton*>(QWidget* strip)>& leading) {
    P_Button = new QFrame(this);
    P_Button->setObjectName("P_Button");
    const std::vector<QPushButton*> left =
        leading ? leading(P_Button) : std::vector<QPushButton*>{};
    Btn_OK = new QPushButton(Glyph_Icon(Glyph::Ok), QString(), P_Button);
    Btn_OK->setObjectName("Btn_OK");
    Btn_Cancel = new QPushButton(Glyph_Icon(Glyph::Cancel), QString(), P_Button);
    Btn_Cancel->setObjectName("Btn_Cancel");
    for (QPushButton* b : {Btn_OK, Btn_Cancel})
        b->setMinimumWidth(90);
    auto* row = new QHBoxLayout(P_Button);
    row->setContentsMargins(10, 6, 10, 8);
    for (QPushButton* b : left)
        row->addWidget(b);
    row->addStretch();
    row->addWidget(Btn_OK);
    row->addWidget(Btn_Cancel);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void OkCancelDialog::Lay_Out(std::initializer_list<QWidget*> controls, QWidget* grows) {
    QVBoxLayout* column = Titled_Column(this, P_Title);
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(12, 6, 12, 0);
    inner->addWidget(Label1);
    for (QWidget* w : controls)
        inner->addWidget(w, w == grows ? 1 : 0);
    column->addLayout(inner, grows ? 1 : 0);
    if (!grows) column->addStretch();
    column->addWidget(P_Button);
}

void OkCancelDialog::Set_Dialog_Texts(const Texts& texts) {
    Set_Titles(texts.caption, texts.description);
    Label1->setText(Tx(st_, texts.label));
    Btn_OK->setText(Tx(st_, texts.ok));
    Btn_Cancel->setText(Tx(st_, texts.cancel));
}

} // namespace cf::ui
