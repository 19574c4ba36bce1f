#include "ui/main/OpenConfDialog.h"

#include "core/workspace/Workspace.h"
#include "ui/shared/Icons.h"
#include "ui/shared/Keyboard.h"
#include "ui/shared/LanguageSwitch.h"
#include "ui/shared/TitlePanel.h"
#include "ui/shared/WindowKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace cf::ui {

TFOpenConf::TFOpenConf(AppState& st, QWidget* parent) : QDialog(parent), st_(st) {
    setObjectName("FOpenConf");
    P_Title = new TitlePanel(QStr(st_.SoftwareCode), this);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    Label1->setBuddy(ListBox1);

    auto* P_Button = new QFrame(this);
    P_Button->setObjectName("P_Button");
    Btn_OK = new QPushButton(Glyph_Icon(Glyph::Ok), QString(), P_Button);
    Btn_OK->setObjectName("Btn_OK");
    Btn_OK->setDefault(true);
    Btn_Cancel = new QPushButton(Glyph_Icon(Glyph::Cancel), QString(), P_Button);
    Btn_Cancel->setObjectName("Btn_Cancel");
    Btn_Cancel->setAutoDefault(false);
    for (QPushButton* b : {Btn_OK, Btn_Cancel})
        b->setMinimumWidth(90);
    auto* buttons = new QHBoxLayout(P_Button);
    buttons->setContentsMargins(10, 6, 10, 8);
    buttons->addStretch();
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(P_Title);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 0);
    body->addWidget(Label1);
    body->addWidget(ListBox1, 1);
    layout->addLayout(body, 1);
    layout->addWidget(P_Button);

    connect(ListBox1, &QListWidget::itemClicked, this, &TFOpenConf::ListBox1Click);
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TFOpenConf::ListBox1Click);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] {
        ListBox1Click();
        accept();
    });
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
    Install_Keyboard(this);
}

void TFOpenConf::FormCreate() {
    P_Title->L_SW_Code->setText(QStr(st_.SoftwareCode));
    resize(377, 351);
    Set_Lang();
    Follow_Language(this, [this] { Set_Lang(); });
}

void TFOpenConf::Set_Lang() {
    setWindowTitle(Tx(st_, 33));
    P_Title->L_SW_Desc->setText(Tx(st_, 34));
    Label1->setText(Tx(st_, 35));
    Btn_OK->setText(Tx(st_, 36));
    Btn_Cancel->setText(Tx(st_, 37));
}

void TFOpenConf::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TFOpenConf::FormShow() {
    SL_ = Load_Existing_Configuration(st_);
    const QSignalBlocker block(ListBox1);
    ListBox1->clear();
    for (const std::string& name : SL_)
        ListBox1->addItem(QStr(name));
    int row = Search_Open_Conf(SL_, Active_Configuration_Folder_Name(st_));
    if (row < 0 && !SL_.empty()) row = 0;
    if (row >= 0) {
        ListBox1->setCurrentRow(row);
        Name_Conf_ = SL_[static_cast<size_t>(row)];
    } else {
        Name_Conf_.clear();
    }
    ListBox1->setFocus();
}

void TFOpenConf::ListBox1Click() {
    int row = ListBox1->currentRow();
    if (row >= 0 && static_cast<size_t>(row) < SL_.size())
        Name_Conf_ = SL_[static_cast<size_t>(row)];
}

} // namespace cf::ui
