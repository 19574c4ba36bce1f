#include "ui/main/AboutBox.h"

#include "core/lang/HomePage.h"
#include "ui/shared/Icons.h"
#include "ui/shared/Keyboard.h"
#include "ui/shared/OpenLink.h"
#include "ui/shared/WindowKit.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QUrl>

namespace cf::ui {

namespace {

inline constexpr char kDocumentCode[] = "UM40718";

QLabel* label(QWidget* parent, const char* name, const QString& text, int x, int y,
              bool bold = false) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    l->move(x, y);
    return l;
}

} // namespace

TFAbout::TFAbout(const AppState& st, platform::UrlOpener* urls, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      st_(st), urls_(urls) {
    setObjectName("FAbout");

    I_Logo = new QToolButton(this);
    I_Logo->setObjectName("I_Logo");
    I_Logo->setAutoRaise(true);
    I_Logo->setCursor(Qt::PointingHandCursor);
    I_Logo->setIcon(QIcon(Logo_Pixmap(81)));
    I_Logo->setIconSize(QSize(81, 81));
    I_Logo->setGeometry(8, 8, 85, 85);

    const int x = 104, value = 212;
    L_Software = label(this, "L_Software", QString(), x, 10, true);
    L_SW_Desc = label(this, "L_SW_Desc", QString(), x, 28, true);
    L_SW_Code_Caption = label(this, "L_SW_Code_Caption", QString(), x, 54);
    L_SW_Code = label(this, "L_SW_Code", QString(), value, 54);
    L_Version_Caption = label(this, "L_Version_Caption", QString(), x, 72);
    L_Version = label(this, "L_Version", QString(), value, 72);
    L_Doc_Code_Caption = label(this, "L_Doc_Code_Caption", QString(), x, 90);
    L_Doc_Code = label(this, "L_Doc_Code", QString(), value, 90);
    // The user guide beside the document code it names.
    L_Guide = label(this, "L_Guide", QString(), 310, 90);
    L_Guide->setTextFormat(Qt::RichText);
    L_Guide->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);

    L_Web = label(this, "L_Web", QString(), 8, 118);
    L_Web->setTextFormat(Qt::RichText);
    L_Web->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);

    Btn_OK = new QPushButton(Glyph_Icon(Glyph::Ok), QString(), this);
    Btn_OK->setObjectName("Btn_OK");
    Btn_OK->setDefault(true);
    Btn_OK->setGeometry(310, 110, 88, 30);

    connect(I_Logo, &QToolButton::clicked, this, &TFAbout::Open_Home_Page);
    connect(L_Web, &QLabel::linkActivated, this, &TFAbout::Open_Home_Page);
    connect(L_Guide, &QLabel::linkActivated, this, &TFAbout::Open_User_Guide);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    Set_Lang();
    FormShow();
    Install_Keyboard(this);
}

void TFAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TFAbout::Set_Lang() {
    setWindowTitle(Tx(st_, kTxAboutTitle));
    L_Software->setText(Tx(st_, kTxAboutSoftware));
    L_SW_Code_Caption->setText(Tx(st_, kTxAboutCode));
    L_Version_Caption->setText(Tx(st_, kTxAboutVersion));
    L_Doc_Code_Caption->setText(Tx(st_, kTxAboutDocument));
    I_Logo->setToolTip(Tx(st_, kTxAboutLogoTip));
    Btn_OK->setText(Tx(st_, kTxAboutOk));
    for (QLabel* l : {L_Software, L_SW_Code_Caption, L_Version_Caption, L_Doc_Code_Caption})
        l->adjustSize();
    Show_Guide_Link();
}

QString TFAbout::User_Guide_Path() const {
    return QStr(User_Guide_File(st_.ProgramDir));
}

void TFAbout::Show_Guide_Link() {
    // Shown only when the guide is there (a build without it offers nothing to open).
    const bool there = !User_Guide_Path().isEmpty();
    L_Guide->setText(
        there
            ? QStringLiteral("<a href=\"guide\">%1</a>").arg(Tx(st_, kTxAboutGuide).toHtmlEscaped())
            : QString());
    L_Guide->setVisible(there);
    L_Guide->adjustSize();
}

void TFAbout::Open_User_Guide() {
    const std::string url =
        QUrl::fromLocalFile(User_Guide_Path()).toString(QUrl::FullyEncoded).toStdString();
    Open_Link(this, st_, urls_, url);
}

void TFAbout::FormShow() {
    Show_Guide_Link();
    L_SW_Desc->setText(QStr(st_.ProductDescription));
    L_SW_Code->setText(kSoftwareCode);
    L_Version->setText(kSoftwareVersion);
    L_Doc_Code->setText(kDocumentCode);
    QString host = QStr(st_.MakerHost).toHtmlEscaped();
    L_Web->setText(host.isEmpty() ? QString()
                                  : QStringLiteral("<a href=\"home\">%1</a>").arg(host));
    for (QLabel* l : {L_SW_Desc, L_SW_Code, L_Version, L_Doc_Code, L_Web})
        l->adjustSize();
    setFixedSize(406, 148);
}

void TFAbout::Open_Home_Page() {
    std::string url = Home_Page_Url(st_.MakerHost, kSoftwareCode);
    Open_Link(this, st_, urls_, url);
}

} // namespace cf::ui
