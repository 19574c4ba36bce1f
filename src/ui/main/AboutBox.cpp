/*
 * Builds the About dialog and keeps its texts current. The constructor creates empty widgets and
 * lays them out, then Set_Lang fills in the translated texts and FormShow the values from the
 * program state and constants. Set_Lang runs again when the language changes, FormShow each time
 * the program shows the dialog, and both fit the fixed size to the new texts. The logo and the two
 * links share Open_Link, with the target worked out at the click.
 */
#include "ui/main/AboutBox.h"

#include "core/lang/HomePage.h"
#include "ui/shared/Icons.h"
#include "ui/shared/Keyboard.h"
#include "ui/shared/LanguageSwitch.h"
#include "ui/shared/OpenLink.h"
#include "ui/shared/WindowKit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QUrl>

namespace cf::ui {

namespace {

inline constexpr char kDocumentCode[] = "UM40718";

} // namespace

TFAbout::TFAbout(const AppState& st, platform::UrlOpener* urls, QWidget* parent)
    : QDialog(parent, kDialogFlags), st_(st), urls_(urls) {
    setObjectName("FAbout");

    I_Logo = new QToolButton(this);
    I_Logo->setObjectName("I_Logo");
    I_Logo->setAutoRaise(true);
    I_Logo->setCursor(Qt::PointingHandCursor);
    I_Logo->setIcon(QIcon(Logo_Pixmap(81)));
    I_Logo->setIconSize(QSize(81, 81));
    // Leaves two pixels around the 81 pixel icon on each side.
    I_Logo->setFixedSize(85, 85);

    L_Software = Make_Bold_Label(this, "L_Software");
    L_SW_Desc = Make_Bold_Label(this, "L_SW_Desc");
    L_SW_Code_Caption = Make_Label(this, "L_SW_Code_Caption");
    L_SW_Code = Make_Label(this, "L_SW_Code");
    L_Version_Caption = Make_Label(this, "L_Version_Caption");
    L_Version = Make_Label(this, "L_Version");
    L_Doc_Code_Caption = Make_Label(this, "L_Doc_Code_Caption");
    L_Doc_Code = Make_Label(this, "L_Doc_Code");
    // The user guide beside the document code it names.
    L_Guide = Make_Label(this, "L_Guide");
    // The text is set later as an HTML anchor, which needs rich text to appear as a link.
    L_Guide->setTextFormat(Qt::RichText);
    L_Guide->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);

    L_Web = Make_Label(this, "L_Web");
    L_Web->setTextFormat(Qt::RichText);
    L_Web->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);

    Btn_OK = new QPushButton(Glyph_Icon(Glyph::Ok), QString(), this);
    Btn_OK->setObjectName("Btn_OK");
    Btn_OK->setDefault(true);
    Btn_OK->setMinimumSize(88, 30);

    // The logo left of the names and the captions with their values; the maker's address and
    // OK below. The box takes the size its texts need in the language.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);
    // Spans the five text rows 0 to 4, so its height is shared among them and does not stretch the
    // first.
    grid->addWidget(I_Logo, 0, 0, 5, 1, Qt::AlignTop);
    grid->addWidget(L_Software, 0, 1, 1, 3);
    grid->addWidget(L_SW_Desc, 1, 1, 1, 3);
    grid->addWidget(L_SW_Code_Caption, 2, 1);
    grid->addWidget(L_SW_Code, 2, 2);
    grid->addWidget(L_Version_Caption, 3, 1);
    grid->addWidget(L_Version, 3, 2);
    grid->addWidget(L_Doc_Code_Caption, 4, 1);
    grid->addWidget(L_Doc_Code, 4, 2);
    grid->addWidget(L_Guide, 4, 3);
    // Row 5 holds no widget; it is the gap above the bottom line.
    grid->setRowMinimumHeight(5, 8);
    grid->addWidget(L_Web, 6, 0, 1, 3, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(Btn_OK, 6, 3, Qt::AlignRight);
    // Spare width goes to the last column, which keeps the values close to their captions.
    grid->setColumnStretch(3, 1);

    // The anchors' own targets, "home" and "guide", are mere placeholders that these slots ignore.
    connect(I_Logo, &QToolButton::clicked, this, &TFAbout::Open_Home_Page);
    connect(L_Web, &QLabel::linkActivated, this, &TFAbout::Open_Home_Page);
    connect(L_Guide, &QLabel::linkActivated, this, &TFAbout::Open_User_Guide);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    // Has to follow the layout and all the labels, because it sets their texts and then asks the
    // layout for its size.
    Set_Lang();
    Follow_Language(this, [this] { Set_Lang(); });
    FormShow();
    Install_Keyboard(this);
}

void TFAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored, and need no refresh.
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
    // The link text is translated too, so the whole anchor is built again.
    Show_Guide_Link();
    // Takes the larger value in each direction: a hint of 450 by 130 gives 450 by 148. Starting
    // from the base size each time lets the box shrink again after a language with longer texts.
    setFixedSize(QSize(406, 148).expandedTo(layout()->sizeHint()));
}

QString TFAbout::User_Guide_Path() const {
    return QStr(User_Guide_File(st_.ProgramDir));
}

void TFAbout::Show_Guide_Link() {
    // Shown only when the guide is there (a build without it offers nothing to open).
    const bool there = !User_Guide_Path().isEmpty();
    // Escaping keeps a "&" or "<" in a translation from being read as markup.
    L_Guide->setText(
        there
            ? QStringLiteral("<a href=\"guide\">%1</a>").arg(Tx(st_, kTxAboutGuide).toHtmlEscaped())
            : QString());
    L_Guide->setVisible(there);
}

void TFAbout::Open_User_Guide() {
    // Full encoding turns characters such as spaces into percent codes, so "My Guide" becomes
    // "My%20Guide" in the link.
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
    // An empty host leaves the label empty, with no anchor to click.
    QString host = QStr(st_.MakerHost).toHtmlEscaped();
    L_Web->setText(host.isEmpty() ? QString()
                                  : QStringLiteral("<a href=\"home\">%1</a>").arg(host));
    // The description and the host may be longer than before, so the size is worked out again
    // after they are set.
    setFixedSize(QSize(406, 148).expandedTo(layout()->sizeHint()));
}

void TFAbout::Open_Home_Page() {
    // Uses the host as stored; the escaped form is only for the label's HTML.
    std::string url = Home_Page_Url(st_.MakerHost, kSoftwareCode);
    Open_Link(this, st_, urls_, url);
}

} // namespace cf::ui
