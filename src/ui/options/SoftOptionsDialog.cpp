/*
 * Runs the options dialog: a paged choice of languages with flags, the units, and the switches for
 * internet access and the update check. FormShow loads the widgets from the shared state, and
 * Btn_OKClick writes them back, so those settings do not change before OK. The language differs:
 * LangClick loads it for the whole program as soon as the user confirms, while Language_In_Use
 * holds its name until OK records it. Update_Lang_Page draws the page given by Show_Page, and
 * LangClick turns a slot on that page back into an index in SL_Languages.
 */
#include "ui/options/SoftOptionsDialog.h"

#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/lang/LanguageFile.h"
#include "core/lang/LanguageList.h"
#include "core/lang/Version.h"
#include "platform/HttpClient.h"
#include "ui/options/UpdateTimer.h"
#include "ui/shared/Icons.h"
#include "ui/shared/Keyboard.h"
#include "ui/shared/LanguageSwitch.h"
#include "ui/shared/MessageBox.h"
#include "ui/shared/OpenLink.h"
#include "ui/shared/TitlePanel.h"
#include "ui/shared/WindowKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace cf::ui {

namespace {

// Side of the square a flag is shown in, in pixels.
constexpr int kFlagSize = 48;

// A widget that keeps its place in the layout while hidden, so the page does not jump.
void keepPlace(QWidget* w) {
    // sizePolicy() returns a copy, so the changed policy has to be set again.
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

// The picture at `path` fitted into the flag square; a null pixmap when it cannot be read.
QPixmap loadFlag(const std::string& path) {
    if (!File_Exists(path)) return {};
    QPixmap pm;
    if (!pm.load(QStr(path))) return {};
    // Only shrinks, keeping the proportions: 96 x 64 becomes 48 x 32, while 32 x 32 stays as it is
    // and is centred by the label.
    if (pm.width() > kFlagSize || pm.height() > kFlagSize)
        pm = pm.scaled(kFlagSize, kFlagSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return pm;
}

} // namespace

// Builds both pages before Follow_Language_Texts, because Set_Lang writes to widgets on each of
// them.
TFSoftOptions::TFSoftOptions(AppState& st, const Services& services, QWidget* parent)
    : TitledDialog("FSoftOptions", st, parent,
                   Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                       Qt::MSWindowsFixedSizeDialogHint),
      services_(services) {
    PC_Options = new QTabWidget(this);
    PC_Options->setObjectName(QStringLiteral("PC_Options"));
    TS_Language = buildLanguageTab();
    TS_Con_Options = buildConnectionTab();
    // The tabs get their titles in Set_Lang. addTab also takes ownership of the pages, which are
    // made without a parent.
    PC_Options->addTab(TS_Language, QString());
    PC_Options->addTab(TS_Con_Options, QString());

    // Bottom panel.
    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setIcon(Glyph_Icon(Glyph::Ok));
    Btn_OK->setDefault(true);
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setIcon(Glyph_Icon(Glyph::Cancel));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(Btn_OK);
    bottom->addWidget(Btn_Cancel);
    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(P_Title);
    layout->addWidget(PC_Options);
    layout->addLayout(bottom);
    // The dialog keeps the size its layout asks for: it grows with longer texts in another
    // language, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // FormCreate: the software code is in the title panel already.
    Follow_Language_Texts();
    Install_Keyboard(this);
}

// Makes the language slots once; turning a page only changes their contents and hides those not
// needed.
QWidget* TFSoftOptions::buildLanguageTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TS_Language"));
    L_Sel_Lang = Make_Label(page, "L_Sel_Lang");

    // Slots 1 to 3 down the left half, 4 to 6 down the right half; the flag left of the name.
    auto* slotsGrid = new QGridLayout;
    // The arrays count from 0, while the object names and LangClick count slots from 1.
    for (int k = 0; k < kLanguagesPerPage; ++k) {
        auto* flag = new QLabel(page);
        flag->setObjectName(QStringLiteral("I_L%1").arg(k + 1));
        flag->setFixedSize(kFlagSize, kFlagSize);
        flag->setAlignment(Qt::AlignCenter);
        flag->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal, so eventFilter turns mouse and key events into a choice.
        flag->installEventFilter(this);
        keepPlace(flag);
        auto* name = new QLabel(page);
        name->setObjectName(QStringLiteral("L_L%1").arg(k + 1));
        name->setMinimumWidth(150);
        name->setCursor(Qt::PointingHandCursor);
        // Reachable with Tab; Space or Enter chooses it like a click.
        name->setFocusPolicy(Qt::StrongFocus);
        name->setStyleSheet(QStringLiteral("QLabel:focus { text-decoration: underline; }"));
        name->installEventFilter(this);
        keepPlace(name);
        I_L[static_cast<size_t>(k)] = flag;
        L_L[static_cast<size_t>(k)] = name;
        // Fills downwards in threes, with two grid columns for each half: k = 4, the fifth slot,
        // gets row 1, its flag in column 2 and its name in column 3.
        const int row = k % 3;
        const int col = (k / 3) * 2;
        slotsGrid->addWidget(flag, row, col);
        slotsGrid->addWidget(name, row, col + 1);
    }
    slotsGrid->setColumnMinimumWidth(2, kFlagSize);

    Btn_Prev = new QPushButton(page);
    Btn_Prev->setObjectName(QStringLiteral("Btn_Prev"));
    Btn_Prev->setIcon(Glyph_Icon(Glyph::Previous));
    keepPlace(Btn_Prev);
    Btn_Next = new QPushButton(page);
    Btn_Next->setObjectName(QStringLiteral("Btn_Next"));
    Btn_Next->setIcon(Glyph_Icon(Glyph::Next));
    keepPlace(Btn_Next);
    L_Page_Lang = Make_Label(page, "L_Page_Lang");
    L_Page_Lang->setAlignment(Qt::AlignCenter);
    // The lambdas pass the direction. Connected directly, the button's checked state would arrive
    // as `next`.
    connect(Btn_Prev, &QPushButton::clicked, this, [this] { Btn_NextClick(false); });
    connect(Btn_Next, &QPushButton::clicked, this, [this] { Btn_NextClick(true); });

    auto* pager = new QHBoxLayout;
    pager->addWidget(Btn_Prev);
    pager->addStretch(1);
    pager->addWidget(L_Page_Lang);
    pager->addStretch(1);
    pager->addWidget(Btn_Next);

    // The units the field panel and the data map show values in.
    L_Units = Make_Label(page, "L_Units");
    CB_Units = new QComboBox(page);
    CB_Units->setObjectName(QStringLiteral("CB_Units"));
    CB_Units->setSizeAdjustPolicy(QComboBox::AdjustToContents); // the longest choice shows whole
    // The order counts: Set_Lang, FormShow and Btn_OKClick take index 0 as SI and index 1 as
    // nautical. The texts are filled in by Set_Lang.
    CB_Units->addItem(QString(), QStringLiteral("si"));
    CB_Units->addItem(QString(), QStringLiteral("nautical"));
    L_Units->setBuddy(CB_Units);
    auto* units = new QHBoxLayout;
    units->addWidget(L_Units);
    units->addWidget(CB_Units, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(L_Sel_Lang);
    layout->addLayout(slotsGrid);
    layout->addStretch(1);
    layout->addLayout(pager);
    layout->addSpacing(8);
    layout->addLayout(units);
    return page;
}

QWidget* TFSoftOptions::buildConnectionTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TS_Con_Options"));
    CB_En_Con = new QCheckBox(page);
    CB_En_Con->setObjectName(QStringLiteral("CB_En_Con"));
    CB_Update = new QCheckBox(page);
    CB_Update->setObjectName(QStringLiteral("CB_Update"));
    Btn_Check_Update = new QPushButton(page);
    Btn_Check_Update->setObjectName(QStringLiteral("Btn_Check_Update"));
    Btn_Check_Update->setIcon(Glyph_Icon(Glyph::Refresh));
    LL_Check_Update = Make_Label(page, "LL_Check_Update");
    // With this off the label emits linkActivated instead of opening the address itself, so the
    // link goes through Open_Link.
    LL_Check_Update->setOpenExternalLinks(false);
    LL_Check_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse |
                                             Qt::LinksAccessibleByKeyboard);
    // Stays hidden until a check has given a result to show.
    LL_Check_Update->setVisible(false);

    // Both check boxes share one handler, which also runs when the dialog sets them.
    connect(CB_En_Con, &QCheckBox::toggled, this, [this] { Update_CheckBox(); });
    connect(CB_Update, &QCheckBox::toggled, this, [this] { Update_CheckBox(); });
    connect(Btn_Check_Update, &QPushButton::clicked, this, [this] { Btn_Check_UpdateClick(); });
    connect(LL_Check_Update, &QLabel::linkActivated, this,
            [this](const QString& link) { LL_Check_UpdateLinkClick(link); });

    // The indent shows that this box depends on the one above it.
    auto* indented = new QHBoxLayout;
    indented->addSpacing(24);
    indented->addWidget(CB_Update);
    auto* check = new QHBoxLayout;
    check->addWidget(Btn_Check_Update);
    check->addStretch(1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(CB_En_Con);
    layout->addLayout(indented);
    layout->addSpacing(12);
    layout->addLayout(check);
    layout->addWidget(LL_Check_Update);
    layout->addStretch(1);
    return page;
}

// LangClick calls this function after loading a language; when it is empty,
// Announce_Language_Change is used instead.
void TFSoftOptions::setChangeLanguage(std::function<void()> changeLanguage) {
    changeLanguage_ = std::move(changeLanguage);
}

void TFSoftOptions::Set_Lang() {
    Set_Titles(kTxOptTitle, kTxOptDescription);
    // Looks up the tab by its page, so the titles do not depend on the order of the tabs.
    PC_Options->setTabText(PC_Options->indexOf(TS_Language), Tx(st_, kTxOptLanguageTab));
    PC_Options->setTabText(PC_Options->indexOf(TS_Con_Options), Tx(st_, kTxOptConnectionTab));
    L_Sel_Lang->setText(Tx(st_, kTxOptSelectedLanguage));
    // Puts "1" for both page numbers, and the line above leaves out the language name.
    // Update_Lang_Page writes the real values, so it has to run after this method.
    L_Page_Lang->setText(QStr(st_.Text(kTxOptPage) + "1" + st_.Text(kTxOptPageOf) + "1"));
    Btn_Prev->setText(Tx(st_, kTxOptPrevious));
    Btn_Next->setText(Tx(st_, kTxOptNext));
    CB_En_Con->setText(Tx(st_, kTxOptEnableInternet));
    CB_Update->setText(Tx(st_, kTxOptCheckUpdateAtStart));
    Btn_Check_Update->setText(Tx(st_, kTxOptCheckUpdate));
    L_Units->setText(Tx(st_, kTxOptUnits));
    CB_Units->setItemText(0, Tx(st_, kTxOptUnitsSi));
    CB_Units->setItemText(1, Tx(st_, kTxOptUnitsNautical));
    Btn_OK->setText(Tx(st_, kTxOptOk));
    Btn_Cancel->setText(Tx(st_, kTxOptCancel));
}

// Resets the dialog from st_ at each showing, so choices left from an earlier cancelled one do not
// stay in the widgets.
void TFSoftOptions::FormShow() {
    // Must come before Create_Lang_List, which shows this name above the slots.
    Language_In_Use = st_.LanguageName;
    Create_Lang_List();
    Update_CheckBox();
    // Hides the result of a check made in an earlier showing.
    LL_Check_Update->setVisible(false);
    PC_Options->setCurrentWidget(TS_Language);
    CB_En_Con->setChecked(st_.InternetEnabled);
    CB_Update->setChecked(st_.UpdateCheckEnabled);
    // Any value other than "nautical" is shown as SI.
    CB_Units->setCurrentIndex(st_.Units == "nautical" ? 1 : 0);
    Update_CheckBox(); // the handler also when neither box changed
}

int TFSoftOptions::pageCount() const {
    return Language_Page_Count(SL_Languages.size());
}

void TFSoftOptions::Create_Lang_List() {
    // Read at each showing, so language files added or removed since then are noticed.
    SL_Languages = List_Language_Files(st_.LanguageDir);
    Show_Page = 1;
    Update_Lang_Page(1);
}

// Expects a page from 1 to pageCount(). It does not change Show_Page, so callers keep the two in
// step.
void TFSoftOptions::Update_Lang_Page(int Num_Page) {
    const int pages = pageCount();
    L_Sel_Lang->setText(QStr(st_.Text(kTxOptSelectedLanguage) + Language_In_Use));
    L_Page_Lang->setText(QStr(st_.Text(kTxOptPage) + std::to_string(Num_Page) +
                              st_.Text(kTxOptPageOf) + std::to_string(pages)));
    // There is no way back from the first page and none forward from the last. Both buttons keep
    // their place when hidden, so the page label does not move.
    Btn_Prev->setVisible(Num_Page != 1);
    Btn_Next->setVisible(Num_Page != pages);

    const int first = (Num_Page - 1) * kLanguagesPerPage;
    // Number of slots in use on this page. With six slots and 8 languages, page 2 starts at index
    // 6 and has n = 2, so its other four slots are hidden. With no languages n is 0 and the whole
    // page is blank.
    const int n = std::min<int>(kLanguagesPerPage, static_cast<int>(SL_Languages.size()) - first);
    for (int k = 0; k < kLanguagesPerPage; ++k) {
        QLabel* flag = I_L[static_cast<size_t>(k)];
        QLabel* name = L_L[static_cast<size_t>(k)];
        if (k >= n) {
            flag->setVisible(false);
            name->setVisible(false);
            continue;
        }
        const std::string language = Language_Name_Of(SL_Languages[static_cast<size_t>(first + k)]);
        name->setText(QStr(language));
        name->setVisible(true);
        // A flag is a .bmp named like the language. Without a readable one the default flag is
        // used; if that fails too, only the name is shown.
        QPixmap pm = loadFlag(Join_Path(st_.LanguageDir, language + ".bmp"));
        if (pm.isNull()) pm = loadFlag(Join_Path(st_.LanguageDir, kDefaultFlagFile));
        flag->setPixmap(pm);
        flag->setVisible(!pm.isNull());
    }
}

void TFSoftOptions::Btn_NextClick(bool next) {
    if (next) {
        // Stops at the last page, as the branch below stops at the first, so Show_Page stays in
        // range whatever calls this.
        if (pageCount() >= Show_Page + 1) ++Show_Page;
    } else if (Show_Page > 1) {
        --Show_Page;
    }
    Update_Lang_Page(Show_Page);
}

bool TFSoftOptions::eventFilter(QObject* watched, QEvent* event) {
    // True for a press of Space, Return or Enter; other events are not cast to a key event.
    const auto key = [event] {
        if (event->type() != QEvent::KeyPress) return false;
        const int k = static_cast<QKeyEvent*>(event)->key();
        return k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter;
    };
    if (key()) {
        for (int k = 0; k < kLanguagesPerPage; ++k) {
            // Only the names are checked, since they are the labels that take the focus from Tab.
            if (watched == L_L[static_cast<size_t>(k)]) {
                LangClick(k + 1);
                return true;
            }
        }
    }
    // Acts when the left button is released, on the flag as well as on the name.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int k = 0; k < kLanguagesPerPage; ++k) {
            if (watched == I_L[static_cast<size_t>(k)] || watched == L_L[static_cast<size_t>(k)]) {
                LangClick(k + 1);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Asks, then loads the language of a slot on the current page. An unused or impossible slot is
// ignored.
void TFSoftOptions::LangClick(int slot) {
    if (slot < 1 || slot > kLanguagesPerPage) return;
    // On page 2 with six slots a page, slot 3 gives (2 - 1) * 6 + 3 - 1 = 8, the ninth language.
    const size_t index = static_cast<size_t>((Show_Page - 1) * kLanguagesPerPage + slot - 1);
    if (index >= SL_Languages.size()) return;
    const std::string name = Language_Name_Of(SL_Languages[index]);

    // Built before Language_In_Use changes, as it names both the old language and the new one.
    const std::string question = st_.Text(kTxOptChangeLanguageFrom) + Language_In_Use +
                                 st_.Text(kTxOptChangeLanguageTo) + name +
                                 st_.Text(kTxOptChangeLanguageEnd);
    if (!MessageBox::question(this, QStr(question))) return;

    Language_In_Use = name;
    // The picked language is loaded for the whole program now; LanguageName, which the settings
    // file records, changes only with OK.
    const std::string kept = st_.LanguageName;
    // Load_Language takes the language from st_, so the name is swapped in for the call and put
    // back afterwards.
    st_.LanguageName = name;
    const FileStatus status = Load_Language(st_);
    // Has to run before the old name is restored, because it reads the name that Load_Language
    // left in st_.
    Load_Toolkit_Translation(st_.LanguageName); // English when the file could not be used
    st_.LanguageName = kept;

    if (changeLanguage_)
        changeLanguage_();
    else
        Announce_Language_Change();
    // The language change may have run Set_Lang, which resets the selected language and the page
    // numbers; this writes them again.
    Update_Lang_Page(Show_Page);
    // Shown last, when the dialog already has the texts of the language now loaded.
    if (status) MessageBox::error(this, QStr(status->Describe()));
}

// The update box needs internet access, and the check button needs both boxes ticked. Disabling
// the update box does not untick it, so its choice returns when internet access is allowed again.
void TFSoftOptions::Update_CheckBox() {
    CB_Update->setEnabled(CB_En_Con->isChecked());
    Btn_Check_Update->setEnabled(CB_Update->isEnabled() && CB_Update->isChecked());
}

// Asks the server for the latest version and tells whether it is newer than this program. Without
// an HTTP service or a host no request is made and the answer is false.
bool TFSoftOptions::Check_Version() {
    if (!services_.http || st_.MakerHost.empty()) return false;
    // The built-in code stands in when the state has none.
    const std::string code = st_.SoftwareCode.empty() ? kSoftwareCode : st_.SoftwareCode;
    // The request blocks the window while it lasts (a few seconds at most).
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string answer = platform::Query_Latest_Version(*services_.http, st_.MakerHost, code);
    // Override cursors are stacked, so each one set needs its own restore or the wait cursor would
    // stay.
    QApplication::restoreOverrideCursor();
    return Is_Newer_Version(answer, kSoftwareVersion);
}

void TFSoftOptions::Btn_Check_UpdateClick() {
    if (Check_Version()) {
        const QString url = QStr(Download_Page_Url(st_.MakerHost));
        LL_Check_Update->setTextFormat(Qt::RichText);
        // Both parts are escaped because they go into markup. They are passed in one arg() call,
        // which fills both places at once; in a chained call, a "%20" in the address could be
        // taken for a place marker.
        LL_Check_Update->setText(
            QStringLiteral("<a href=\"%1\">%2</a>")
                .arg(url.toHtmlEscaped(), Tx(st_, kTxOptNewVersion).toHtmlEscaped()));
    } else {
        // The same label serves both results, so the format is switched back from rich text.
        LL_Check_Update->setTextFormat(Qt::PlainText);
        LL_Check_Update->setText(Tx(st_, kTxOptNoUpdate));
    }
    LL_Check_Update->setVisible(true);
}

void TFSoftOptions::LL_Check_UpdateLinkClick(const QString& link) {
    Open_Link(this, st_, services_.urls, link.toStdString());
}

// Writes the choices to the shared state before closing; Cancel goes to reject() and skips this.
void TFSoftOptions::Btn_OKClick() {
    // Makes the language picked in LangClick the recorded one; if none was picked, this is the
    // name read in FormShow.
    st_.LanguageName = Language_In_Use;
    st_.InternetEnabled = CB_En_Con->isChecked();
    st_.UpdateCheckEnabled = CB_Update->isChecked(); // kept also while the box is disabled
    st_.Units = CB_Units->currentIndex() == 1 ? "nautical" : "";
    // Comes after the assignments because Arm is given st_ with the new settings. The timer is
    // optional.
    if (timer_) timer_->Arm(st_);
    accept();
}

} // namespace cf::ui
